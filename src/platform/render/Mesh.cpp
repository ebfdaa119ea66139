/*
 * Builds low-poly triangle meshes and edits them in place. The shape builders work out corner
 * points and hand them to addTriangle or addQuad, which push positions, normals and colours
 * together so the three arrays stay the same length. Cylinders, cones, capsules and limbs all go
 * through lathe, while sphere and rock share one refined icosahedron. Merging with a matrix works
 * on finished arrays and needs their normals, so compact and freeArrays belong after it.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

namespace dh {

namespace {

constexpr float kPi = 3.14159265358979f;

// The order of the corners decides which side the normal points to. A triangle without area has no
// direction, so it gets straight up instead of a division by zero.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : Vec3(0, 1, 0);
}

// Three sides are the fewest that enclose a volume; the upper bound limits the triangle count.
int clampSegments(int segments) {
    return std::clamp(segments, 3, 128);
}

// The twelve corners and twenty faces of an icosahedron, refined by splitting each face in four.
void icosphere(int subdivisions, std::vector<Vec3>& corners,
               std::vector<std::array<std::uint32_t, 3>>& faces) {
    // The golden ratio: with it, the twelve points below are the corners of a regular icosahedron,
    // which the loop then brings to distance 1 from the centre.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    corners = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
               {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : corners)
        p = glm::normalize(p);
    faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
             {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Each pass multiplies the faces by four, so the cap of 4 stops at 20 * 256 = 5120 faces.
    for (int s = 0; s < std::clamp(subdivisions, 0, 4); ++s) {
        // Two faces share each edge, so its midpoint is kept under the ordered index pair and
        // found again by the second face, which walks the edge the other way. With two separate
        // copies, rock would push them apart and open cracks.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            const auto key = std::minmax(a, b);
            auto it = middles.find(key);
            if (it != middles.end()) return it->second;
            // The middle of a straight edge lies inside the sphere; normalizing moves it out to
            // radius 1.
            corners.push_back(glm::normalize(corners[a] + corners[b]));
            const auto index = static_cast<std::uint32_t>(corners.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> refined;
        refined.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            const std::uint32_t a = middle(f[0], f[1]), b = middle(f[1], f[2]), c = middle(f[2], f[0]);
            // The three corner triangles and the middle one keep the parent's winding, so they
            // still face outward.
            refined.push_back({f[0], a, c});
            refined.push_back({f[1], b, a});
            refined.push_back({f[2], c, b});
            refined.push_back({a, b, c});
        }
        faces = std::move(refined);
    }
}

// Copies shared corners out to three vertices per face, so neighbours can have different normals:
// 12 corners and 20 faces become 60 vertices.
Mesh fromCorners(const std::vector<Vec3>& corners, const std::vector<std::array<std::uint32_t, 3>>& faces,
                 Colour colour) {
    Mesh m;
    for (const auto& f : faces)
        m.addTriangle(corners[f[0]], corners[f[1]], corners[f[2]], colour);
    return m;
}

} // namespace

Vec3 Mesh::boundsMin() const {
    if (positions.empty()) return Vec3(0.0f);
    // Starts from a real vertex, not from zero, which would pull the origin into the bounds of a
    // mesh that lies away from it.
    Vec3 lo = positions.front();
    for (const Vec3& p : positions)
        lo = glm::min(lo, p);
    return lo;
}

Vec3 Mesh::boundsMax() const {
    if (positions.empty()) return Vec3(0.0f);
    Vec3 hi = positions.front();
    for (const Vec3& p : positions)
        hi = glm::max(hi, p);
    return hi;
}

// Afterwards the mesh counts as empty and both bounds come out zero, so measure it first.
void Mesh::freeArrays() {
    positions = {};
    normals = {};
    colours = {};
    uvs = {};
    indices = {};
}

// Call it last: append with a matrix reads one normal per vertex, and they are gone after this.
void Mesh::compact() {
    normals = {};
    positions.shrink_to_fit();
    colours.shrink_to_fit();
    uvs.shrink_to_fit();
    indices.shrink_to_fit();
}

void Mesh::addTriangle(Vec3 a, Vec3 b, Vec3 c, Colour colour) {
    const Vec3 n = faceNormal(a, b, c);
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (const Vec3& p : {a, b, c}) {
        positions.push_back(p);
        normals.push_back(n);
        colours.push_back(colour);
    }
    // A mesh has either no texture coordinates or one per vertex, so once it has some, new
    // vertices get (0, 0) to keep the counts level.
    if (!uvs.empty()) uvs.resize(positions.size(), Vec2(0.0f));
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour colour) {
    // Four shared corners: a flat quad needs no more, and a slightly bent one reads as flat.
    const Vec3 n = faceNormal(a, b, c);
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        positions.push_back(p);
        normals.push_back(n);
        colours.push_back(colour);
    }
    if (!uvs.empty()) uvs.resize(positions.size(), Vec2(0.0f));
    // Both halves, a-b-c and a-c-d, keep the winding of the quad and share the edge a-c.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::append(const Mesh& other) {
    // Taken before the arrays grow, as the shift for the other mesh's indices: after 4 existing
    // vertices, its index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    // When only one side has texture coordinates, the other side's vertices are filled with (0,
    // 0): the first resize covers this mesh, the branch below the appended one.
    if (!uvs.empty() || !other.uvs.empty()) {
        uvs.resize(base, Vec2(0.0f));
        if (other.uvs.empty())
            uvs.resize(base + other.positions.size(), Vec2(0.0f));
        else
            uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    }
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colours.insert(colours.end(), other.colours.begin(), other.colours.end());
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices)
        indices.push_back(base + i);
}

void Mesh::append(const Mesh& other, const Mat4& m) {
    // Transformed straight into place: landscapes append thousands of small meshes.
    const std::size_t first = positions.size(), firstIndex = indices.size();
    // A plain append first; then only the new tail, from `first` on, is moved, and earlier
    // vertices stay put.
    append(other);
    // The inverse transpose keeps normals at right angles to their faces under uneven scale, so
    // `m` must be invertible. Scale (2, 1, 1) turns the direction (1, 1, 0) into (0.5, 1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t i = first; i < positions.size(); ++i) {
        positions[i] = Vec3(m * glm::vec4(positions[i], 1.0f));
        const Vec3 t = normalMatrix * normals[i];
        const float len = glm::length(t);
        normals[i] = len > 1e-12f ? t / len : Vec3(0, 1, 0);
    }
    // The mirror rule of transform, for the new triangles only.
    if (glm::determinant(glm::mat3(m)) < 0)
        for (std::size_t i = firstIndex; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
}

Mesh& Mesh::transform(const Mat4& m) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // With w = 1 the translation moves the points; the 3x3 normal matrix leaves it out for
    // directions.
    for (Vec3& p : positions)
        p = Vec3(m * glm::vec4(p, 1.0f));
    for (Vec3& n : normals) {
        const Vec3 t = normalMatrix * n;
        const float len = glm::length(t);
        n = len > 1e-12f ? t / len : Vec3(0, 1, 0);
    }
    // A mirroring transform turns every face inside out; swap two corners to keep them facing out.
    if (glm::determinant(glm::mat3(m)) < 0)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
    return *this;
}

Mesh& Mesh::paint(Colour colour) {
    std::fill(colours.begin(), colours.end(), colour);
    return *this;
}

// Alpha is multiplied as well, so 0.5 over 0.5 gives 0.25.
Mesh& Mesh::tint(Colour c) {
    for (Colour& v : colours)
        v = Colour{v.r * c.r, v.g * c.g, v.b * c.b, v.a * c.a};
    return *this;
}

// A point is scaled first, then turned, then moved: without rotation, scale 2 and position (1, 0,
// 0) take (1, 0, 0) to (3, 0, 0).
Mat4 Mesh::trs(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m *= glm::mat4_cast(quatFromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

Mesh Mesh::box(Vec3 size, Colour colour) {
    const Vec3 h = size * 0.5f;
    // The first four corners are the -z side, the last four the +z side. Each quad lists its
    // corners counter-clockwise seen from outside.
    const Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    Mesh m;
    m.addQuad(p[4], p[5], p[6], p[7], colour); // +z
    m.addQuad(p[1], p[0], p[3], p[2], colour); // -z
    m.addQuad(p[5], p[1], p[2], p[6], colour); // +x
    m.addQuad(p[0], p[4], p[7], p[3], colour); // -x
    m.addQuad(p[7], p[6], p[2], p[3], colour); // +y
    m.addQuad(p[0], p[1], p[5], p[4], colour); // -y
    return m;
}

Mesh Mesh::lathe(const std::vector<Vec2>& profile, int segments, Colour colour) {
    Mesh m;
    // A wall needs two points, so a shorter profile gives an empty mesh.
    if (profile.size() < 2) return m;
    segments = clampSegments(segments);
    auto at = [&](std::size_t i, int s) {
        // The remainder brings the last column back to exactly angle 0, so the seam closes without
        // a rounding gap.
        const float a = 2.0f * kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
        const float r = std::max(profile[i].x, 0.0f);
        // The minus makes the angle run counter-clockwise seen from above, which lets a, b, c, d
        // below face outward.
        return Vec3(r * std::cos(a), profile[i].y, -r * std::sin(a));
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const bool lowTip = profile[i].x <= 0, highTip = profile[i + 1].x <= 0;
        // Two points on the axis have no surface between them.
        if (lowTip && highTip) continue;
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = at(i, s), b = at(i, s + 1), c = at(i + 1, s + 1), d = at(i + 1, s);
            // At a tip two of the four corners coincide, so one triangle is enough. At a low tip a
            // equals b, and addQuad would take its normal from that empty triangle.
            if (lowTip)
                m.addTriangle(a, c, d, colour);
            else if (highTip)
                m.addTriangle(a, b, c, colour);
            else
                m.addQuad(a, b, c, d, colour);
        }
    }
    // A fan around the axis; the bottom one runs the other way round so that it faces down.
    auto cap = [&](std::size_t i, bool top) {
        if (profile[i].x <= 0) return;
        const Vec3 centre(0, profile[i].y, 0);
        for (int s = 0; s < segments; ++s) {
            if (top)
                m.addTriangle(centre, at(i, s), at(i, s + 1), colour);
            else
                m.addTriangle(centre, at(i, s + 1), at(i, s), colour);
        }
    };
    // The first point gets the downward cap, one reason why the profile must run bottom to top.
    cap(0, false);
    cap(profile.size() - 1, true);
    return m;
}

Mesh Mesh::cylinder(float radiusBottom, float radiusTop, float height, int segments, Colour colour) {
    const float h = height * 0.5f;
    return lathe({{radiusBottom, -h}, {radiusTop, h}}, segments, colour);
}

// The zero top radius makes lathe close a tip: 8 segments give 8 side triangles and 8 in the base.
Mesh Mesh::cone(float radius, float height, int segments, Colour colour) {
    return cylinder(radius, 0.0f, height, segments, colour);
}

Mesh Mesh::sphere(float radius, int subdivisions, Colour colour) {
    std::vector<Vec3> corners;
    std::vector<std::array<std::uint32_t, 3>> faces;
    icosphere(subdivisions, corners, faces);
    for (Vec3& p : corners)
        p *= radius;
    return fromCorners(corners, faces, colour);
}

Mesh Mesh::rock(float radius, int subdivisions, float roughness, std::uint32_t seed, Colour colour) {
    std::vector<Vec3> corners;
    std::vector<std::array<std::uint32_t, 3>> faces;
    icosphere(subdivisions, corners, faces);
    // The jitter moves shared corners before fromCorners splits them, so faces stay joined. With
    // radius 2 and roughness 0.2 the corners end up 1.6 to 2.4 from the centre. The seed fixes the
    // sequence, so the same arguments repeat the same rock.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(-roughness, roughness);
    for (Vec3& p : corners)
        p *= radius * (1.0f + jitter(rng));
    return fromCorners(corners, faces, colour);
}

Mesh Mesh::capsule(float radius, float height, int segments, Colour colour) {
    segments = clampSegments(segments);
    // Half the straight part: height 2 and radius 0.5 leave 0.5. A height below twice the radius
    // gives a sphere, taller than asked.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    // Each rounded end in a few rings, enough for a low-poly look.
    const int rings = std::max(2, segments / 4);
    std::vector<Vec2> profile;
    // The lower end sweeps from -90 to 0 degrees and the upper from 0 to 90, so the profile rises
    // as lathe needs; the wall between them comes from joining the two halves.
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    }
    for (int i = 0; i <= rings; ++i) {
        const float a = kPi / 2 * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    // The cosine of 90 degrees may round to a tiny radius; an exact 0 makes lathe close a tip
    // instead of adding a cap.
    profile.front().x = 0;
    profile.back().x = 0;
    return lathe(profile, segments, colour);
}

Mesh Mesh::limb(Vec3 from, Vec3 to, float radiusFrom, float radiusTo, int segments, Colour colour) {
    const Vec3 axis = to - from;
    const float length = glm::length(axis);
    // Points this close give no usable direction to divide out.
    if (length < 1e-6f) return {};
    // Built upward from y = 0, so its base sits on the origin and lands on `from` once moved.
    Mesh m = lathe({{radiusFrom, 0.0f}, {radiusTo, length}}, segments, colour);
    const Quat turn = glm::rotation(Vec3(0, 1, 0), axis / length);
    // Turned about the origin first, then moved; the other order would swing the limb away from
    // `from`.
    Mat4 place = glm::translate(Mat4(1.0f), from) * glm::mat4_cast(turn);
    m.transform(place);
    return m;
}

Mesh Mesh::plane(Vec2 size, Colour colour) {
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    Mesh m;
    m.addQuad({-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, colour);
    // Set after addQuad, one per corner in the same order; the fourth corner, at low x and low z,
    // gets (0, 0).
    m.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    return m;
}

Mesh Mesh::grid(Vec2 size, int cellsX, int cellsZ, const HeightFn& height, const ColourFn& colour) {
    Mesh m;
    // At least one cell, as corner divides by these counts.
    cellsX = std::clamp(cellsX, 1, 1024);
    cellsZ = std::clamp(cellsZ, 1, 1024);
    // Inner corners are worked out again for each cell that touches them, so `height` must return
    // the same value for the same point or the ground splits.
    auto corner = [&](int i, int j) {
        const float x = -size.x * 0.5f + size.x * static_cast<float>(i) / static_cast<float>(cellsX);
        const float z = -size.y * 0.5f + size.y * static_cast<float>(j) / static_cast<float>(cellsZ);
        return Vec3(x, height ? height(x, z) : 0.0f, z);
    };
    // Two triangles per cell with three vertices each: 10 by 10 cells make 200 faces and 600
    // vertices.
    const std::size_t faces = static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ) * 2;
    m.positions.reserve(faces * 3);
    m.normals.reserve(faces * 3);
    m.colours.reserve(faces * 3);
    m.indices.reserve(faces * 3);
    auto face = [&](Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 n = faceNormal(a, b, c);
        m.addTriangle(a, b, c, colour ? colour((a + b + c) / 3.0f, n) : Colour{});
    };
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            // Here d is the low-x low-z corner and b the high-x high-z one, and both faces share
            // the edge b-d. Splitting along a-c would keep the corner heights but change the
            // ground between them.
            const Vec3 a = corner(i, j + 1), b = corner(i + 1, j + 1), c = corner(i + 1, j), d = corner(i, j);
            face(a, b, d);
            face(b, c, d);
        }
    return m;
}

} // namespace dh
