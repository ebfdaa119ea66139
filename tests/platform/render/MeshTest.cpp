/*
 * Meshes are built by factory functions or by a MeshRenderer and then judged by their numbers:
 * volume, bounds, normals, triangle counts and pointer identity. Two helpers carry the geometric
 * checks. One adds up the signed volume, whose sign shows which way the faces wind, and the other
 * checks that the arrays and normals fit together. The later tests cover transforming, merging,
 * the ground grid, and how a renderer shares, rebuilds and replaces its mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/physics/Terrain.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace dh {
namespace {

// Signed volume by the divergence theorem: positive only when every face winds outwards.
float signedVolume(const Mesh& m) {
    float v = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        // A face and the origin span a tetrahedron of signed volume a·(b×c)/6. On a closed surface
        // the parts outside the solid cancel, so the origin may lie anywhere. For the corner face
        // (1,0,0), (0,1,0), (0,0,1) this adds 1/6, and a face whose plane passes through the
        // origin adds 0.
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

// Every index in range, every stored normal of unit length and agreeing with its face's winding.
void expectWellFormed(const Mesh& m, const std::string& what) {
    // The sizes are settled before the loop indexes the arrays. A failed ASSERT leaves this helper
    // but not the test that called it.
    ASSERT_EQ(m.positions.size(), m.normals.size()) << what;
    ASSERT_EQ(m.positions.size(), m.colours.size()) << what;
    // Texture coordinates are all or nothing: none, or one per vertex.
    ASSERT_TRUE(m.uvs.empty() || m.uvs.size() == m.positions.size()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    // Writing i + 2 < size() instead of i < size() - 2 keeps an empty mesh out of the loop,
    // because the unsigned subtraction would wrap.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k)
            ASSERT_LT(m.indices[i + k], m.positions.size()) << what;
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        const Vec3 face = glm::cross(b - a, c - a);
        // The cross product's length is twice the face's area. Near zero it has no usable
        // direction, and normalizing it would divide by almost nothing.
        if (glm::length(face) < 1e-7f) continue; // a sliver at a tip
        const Vec3 n = m.normals[m.indices[i]];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
        // A dot product of 0.99 allows about 8 degrees between the face and the normal stored at
        // its first corner, so broadly smoothed normals on a coarse mesh would fail.
        EXPECT_GT(glm::dot(glm::normalize(face), n), 0.99f) << what << " face " << i / 3;
    }
}

// One row of the table of shapes. The tolerance is relative and is multiplied by the volume before
// use.
struct Solid {
    const char* name;
    std::function<Mesh()> build;
    float volume;    // of the ideal shape
    float tolerance; // share lost to the low-poly facets
    Vec3 size;       // bounding box
};

TEST(Mesh, ClosedShapesFaceOutwardsWithTheirVolumeAndSize) {
    const float pi = 3.14159265f;
    // The volumes come from the textbook formulas. The frustum is pi·h·(R² + Rr + r²)/3, here
    // pi·3·1.75/3, about 5.5. The capsule's height of 3 includes its caps: a cylinder of length 2
    // plus one whole sphere of radius 0.5.
    const Solid solids[] = {
        {"box",
         [] {
             return Mesh::box({1, 2, 3});
         },
         6.0f,
         1e-4f,
         {1, 2, 3}},
        {"cylinder", [] { return Mesh::cylinder(1, 1, 2, 32); }, 2 * pi, 0.02f, {2, 2, 2}},
        {"frustum",
         [] { return Mesh::cylinder(1, 0.5f, 3, 32); },
         pi * 3 * (1 + 0.5f + 0.25f) / 3,
         0.02f,
         {2, 3, 2}},
        {"cone", [] { return Mesh::cone(1, 3, 32); }, pi * 3 / 3, 0.02f, {2, 3, 2}},
        {"sphere", [] { return Mesh::sphere(1, 3); }, 4 * pi / 3, 0.02f, {2, 2, 2}},
        {"capsule",
         [] { return Mesh::capsule(0.5f, 3, 32); },
         pi * 0.25f * 2 + 4 * pi * 0.125f / 3,
         0.03f,
         {1, 3, 1}},
        {"limb",
         [] {
             return Mesh::limb({0, 0, 0}, {0, 0, 4}, 1, 1, 32);
         },
         4 * pi,
         0.02f,
         {2, 2, 4}},
    };
    for (const Solid& s : solids) {
        const Mesh m = s.build();
        expectWellFormed(m, s.name);
        // A 32-sided circle has an area of 16·sin(2pi/32), about 3.121 against pi's 3.142. That
        // loses 0.6%, well inside the 2% allowed.
        EXPECT_NEAR(signedVolume(m), s.volume, s.volume * s.tolerance) << s.name;
        const Vec3 size = m.boundsMax() - m.boundsMin();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(size[k], s.size[k], 0.01f * s.size[k] + 1e-4f) << s.name << " axis " << k;
    }
}

TEST(Mesh, RockStaysClosedAndRepeatsForItsSeed) {
    const Mesh a = Mesh::rock(1, 1, 0.3f, 5), b = Mesh::rock(1, 1, 0.3f, 5), c = Mesh::rock(1, 1, 0.3f, 6);
    expectWellFormed(a, "rock");
    EXPECT_GT(signedVolume(a), 0);
    // The comparison is exact, so equal seeds must give the same vertices in the same order, not
    // merely a similar rock.
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_NE(a.positions, c.positions);
}

TEST(Mesh, TransformsKeepFacesOutwardEvenWhenMirrored) {
    // The third case mirrors one axis and has determinant -1. The fourth negates two axes, which
    // makes a turn with determinant +2, so winding has to follow the determinant's sign and not
    // the presence of a negative scale.
    const Mat4 cases[] = {
        Mesh::trs({3, 1, -2}, {10, 70, 5}, {1, 1, 1}), Mesh::trs({0, 0, 0}, {0, 0, 0}, {2, 0.5f, 1}),
        Mesh::trs({0, 0, 0}, {0, 0, 0}, {-1, 1, 1}), Mesh::trs({1, 0, 0}, {0, 30, 0}, {-1, -2, 1})};
    for (const Mat4& t : cases) {
        Mesh m = Mesh::sphere(1, 1);
        const float before = signedVolume(m);
        m.transform(t);
        expectWellFormed(m, "transformed sphere");
        // The right side is positive even for the mirrored case, so this fails if the winding is
        // not reversed there. Scaling by (2, 0.5, 1) has determinant 1 and must leave the volume
        // as it was.
        EXPECT_NEAR(signedVolume(m), before * std::abs(glm::determinant(glm::mat3(t))), 1e-3f);
    }
}

TEST(Mesh, AppendOffsetsIndicesAndKeepsTextureCoordinatesAligned) {
    Mesh m = Mesh::box({1, 1, 1});
    const std::size_t boxVertices = m.vertexCount();
    m.append(Mesh::plane({2, 2}), Mesh::trs({0, 5, 0}));
    m.append(Mesh::cone(1, 1, 6));
    expectWellFormed(m, "merged");
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    // Appended vertices follow the existing ones, so this is the plane's third vertex.
    EXPECT_EQ(m.uvs[boxVertices + 2], Vec2(1, 0)); // the plane's own coordinates survive
    EXPECT_EQ(m.uvs[0], Vec2(0, 0));
    EXPECT_FLOAT_EQ(m.boundsMax().y, 5.0f);
    // The box has 12 triangles and the plane 2. The cone has 6 for its sides and 6 for its base.
    EXPECT_EQ(m.triangleCount(), 12u + 2u + 12u);
}

TEST(Mesh, GridSplitsCellsAsTheGroundColliderDoes) {
    Terrain t;
    t.amplitude = 3;
    t.wavelength = 20;
    t.seed = 9;
    // This must equal the grid's own cell width, 40 / 10, or the two surfaces would be sampled at
    // different corners.
    const float cell = 4;
    const Mesh g = Mesh::grid(
        {40, 40}, 10, 10, [&](float x, float z) { return t.height(x, z); },
        [](Vec3, Vec3) { return Colour{}; });
    expectWellFormed(g, "grid");
    // Every face is in the collider's surface: its centre has the collider's height there.
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vec3 c =
            (g.positions[g.indices[i]] + g.positions[g.indices[i + 1]] + g.positions[g.indices[i + 2]]) /
            3.0f;
        // Corner heights agree whichever diagonal splits a cell, but face centres do not. With
        // heights 0, 0, 0 and 3 at the far corner of a unit cell, the point (2/3, 2/3) lies at 1
        // under one split and at 2 under the other.
        ASSERT_NEAR(c.y, t.gridHeight(c.x, c.z, cell), 1e-3f) << "face " << i / 3;
        ASSERT_GT(g.normals[g.indices[i]].y, 0.0f);
    }
}

TEST(MeshRenderer, ShapesFillTheirSizeAndAreShared) {
    const char* shapes[] = {"box", "cylinder", "cone", "sphere", "capsule", "rock"};
    for (const char* s : shapes) {
        auto m = MeshRenderer::buildShape(s, {1, 2, 1.5f}, 12, 1, 4);
        ASSERT_TRUE(m) << s;
        const Vec3 size = m->boundsMax() - m->boundsMin();
        const float slack = std::string(s) == "rock" ? 0.5f : 0.05f;
        EXPECT_NEAR(size.y, 2.0f, 2.0f * slack) << s;
        EXPECT_NEAR(size.z, 1.5f, 1.5f * slack) << s;
        // This compares pointers, not contents: the same arguments must return the very same mesh
        // while m still holds it.
        EXPECT_EQ(m, MeshRenderer::buildShape(s, {1, 2, 1.5f}, 12, 1, 4)) << s << " is built once";
    }
    auto plane = MeshRenderer::buildShape("plane", {4, 1, 2}, 1, 1, 1);
    ASSERT_TRUE(plane);
    EXPECT_FLOAT_EQ(plane->boundsMax().x - plane->boundsMin().x, 4.0f);
    EXPECT_FLOAT_EQ(plane->boundsMax().z - plane->boundsMin().z, 2.0f);
    EXPECT_EQ(MeshRenderer::buildShape("teapot", {1, 1, 1}, 8, 1, 1), nullptr);
}

TEST(MeshRenderer, RebuildsWhenItsShapeFieldsChangeAndRefusesUnknownShapes) {
    MeshRenderer r;
    EXPECT_EQ(r.mesh(), nullptr);
    r.shape = "box";
    auto first = r.mesh();
    ASSERT_TRUE(first);
    r.size = {2, 2, 2};
    // Holding the old mesh in `first` keeps its address from being reused, so a different pointer
    // does mean a new mesh.
    EXPECT_NE(r.mesh(), first);
    EXPECT_FLOAT_EQ(r.mesh()->boundsMax().x, 1.0f);
    r.setMesh(Mesh::cone(1, 1, 5));
    r.shape = "sphere";
    // A five-sided cone has 5 side and 5 base triangles.
    EXPECT_EQ(r.mesh()->triangleCount(), 10u) << "a mesh set in code wins over the shape fields";
    r.shape = "teapot";
    EXPECT_NE(r.validate().find("unknown shape 'teapot'"), std::string::npos);
    r.shape = "";
    // An empty shape is valid and means that the fields describe nothing to draw.
    EXPECT_EQ(r.validate(), "");
}

} // namespace
} // namespace dh
