#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace dh {

// A triangle mesh on the CPU: positions, normals, per-vertex colours, optional texture coordinates
// (empty, or one per vertex) and indices. The builders make
// low-poly, flat-shaded shapes (every triangle has its own three vertices and its face normal), so a
// face keeps one colour and one normal however the mesh is transformed or merged.
class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Colour> colours;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Nothing reads this mesh's arrays but a renderer (the ground and its plants: hundreds of
    // thousands of vertices), so once the renderer holds its own copy it frees them (freeArrays).
    // Such a mesh is made mutable (std::make_shared<Mesh>) and drawn by one renderer.
    bool drawOnly = false;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }

    // Axis-aligned bounds; both zero for an empty mesh.
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // Adds one flat triangle (counter-clockwise seen from the front) or quad (a, b, c, d in order).
    void addTriangle(Vec3 a, Vec3 b, Vec3 c, Colour colour);
    void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour colour);
    // Appends another mesh, optionally transformed.
    void append(const Mesh& other);
    void append(const Mesh& other, const Mat4& transform);
    // Transforms positions and normals in place (normals by the inverse transpose).
    Mesh& transform(const Mat4& m);
    // Sets every vertex colour, or multiplies them.
    Mesh& paint(Colour colour);
    Mesh& tint(Colour colour);

    // Gives back the arrays' memory: every array empty, no spare capacity.
    void freeArrays();
    // Frees what a renderer does not read of a finished mesh: its normals and spare capacity.
    void compact();

    // A matrix from translation, rotation (Euler degrees, as SceneObject) and scale.
    static Mat4 trs(Vec3 position, Vec3 eulerDegrees = Vec3(0.0f), Vec3 scale = Vec3(1.0f));

    // Shapes, centred on the origin unless told otherwise; Y is up.
    static Mesh box(Vec3 size, Colour colour = {});
    // A solid of revolution around Y from (radius, y) points listed bottom to top; radius 0 closes a tip.
    // The bottom and top are capped where their radius is above zero.
    static Mesh lathe(const std::vector<Vec2>& profile, int segments, Colour colour = {});
    static Mesh cylinder(float radiusBottom, float radiusTop, float height, int segments, Colour colour = {});
    static Mesh cone(float radius, float height, int segments, Colour colour = {});
    // Icosphere: subdivisions 0 gives 20 faces, 1 gives 80, 2 gives 320.
    static Mesh sphere(float radius, int subdivisions, Colour colour = {});
    // An icosphere with its corners pushed in and out by up to `roughness` of the radius.
    static Mesh rock(float radius, int subdivisions, float roughness, std::uint32_t seed, Colour colour = {});
    // Capsule along Y: total height includes the rounded ends.
    static Mesh capsule(float radius, float height, int segments, Colour colour = {});
    // A tapered limb from one point to another (a leg, a neck, a tail, a horn with radiusTo 0).
    static Mesh limb(Vec3 from, Vec3 to, float radiusFrom, float radiusTo, int segments, Colour colour = {});
    // A flat square in the XZ plane facing up, with texture coordinates (0, 0) at its far left corner.
    static Mesh plane(Vec2 size, Colour colour = {});

    using HeightFn = std::function<float(float x, float z)>;
    using ColourFn = std::function<Colour(Vec3 centre, Vec3 normal)>;
    // A grid in the XZ plane, centred, `cells` squares along each side, lifted by `height` at the
    // corners and coloured per face by `colour` (given the face centre and normal). Each cell splits
    // along its low-x low-z to high-x high-z diagonal, as the ground collider's grid does.
    static Mesh grid(Vec2 size, int cellsX, int cellsZ, const HeightFn& height, const ColourFn& colour);
};

} // namespace dh
