/*
 * Builds the ground's collision shape, an endless Bullet plane for flat terrain or a triangle mesh
 * for a rolling one, and answers height lookups. makeShape() samples the terrain into a
 * TerrainGrid and lets a Bullet mesh point into its arrays, while heightAt() asks the terrain
 * directly and needs no built shape. shapeKey() lists the terrain, size and cell numbers whose
 * change makes PhysicsWorld build the shape again.
 */
#include "platform/physics/GroundCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/TerrainGrid.h"

namespace dh {

namespace {

static_assert(sizeof(btScalar) == sizeof(float), "the grid's vertices are handed to Bullet as they are");

// The grid's vertices and triangles; they must outlive the mesh shape that points at them.
struct GridData {
    // Declared before the array that points into its vectors, so it is built first and destroyed
    // last.
    TerrainGrid grid;
    btTriangleIndexVertexArray array;

    GridData(const Terrain& terrain, float cell, Vec2 size, Vec3 scale) : grid(terrain, cell, size, scale) {
        btIndexedMesh mesh;
        // Three indices make a triangle: 600 indices are 200 triangles, each a stride of three
        // ints.
        mesh.m_numTriangles = static_cast<int>(grid.triangles().size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(grid.triangles().data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(grid.vertices().size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.vertices().data());
        mesh.m_vertexStride = sizeof(Vec3);
        mesh.m_indexType = PHY_INTEGER;
        mesh.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(mesh, PHY_INTEGER);
    }
};

// Bullet's mesh of the grid, for sweeps and contacts; its user pointer leads rays to the grid.
class GridMeshShape : private GridData, public btBvhTriangleMeshShape {
public:
    // GridData is the first base, so the vertices and indices exist before Bullet's constructor
    // reads them to build its tree, and they outlive the mesh on destruction.
    GridMeshShape(const Terrain& terrain, float cell, Vec2 size, Vec3 scale)
        : GridData(terrain, cell, size, scale), btBvhTriangleMeshShape(&array, true) {
        // PhysicsWorld reads this pointer back as a TerrainGrid for rays and capsule queries, so
        // it must point at exactly that type.
        setUserPointer(&grid);
    }
};

} // namespace

float GroundCollider::heightAt(float x, float z) const {
    const SceneObject* o = object();
    const Vec3 origin = o ? o->transformPoint(center) : center.get();
    const Vec3 scale = o ? o->localScale() : Vec3(1.0f);
    if (terrain->flat() || scale.y == 0) return origin.y;
    const float sx = scale.x != 0 ? scale.x : 1.0f, sz = scale.z != 0 ? scale.z : 1.0f;
    // Goes into the terrain's units and back: with origin (10, 1, 0) and scale (2, 3, 2), x = 30
    // is sampled at 10, and a sample of 0.5 gives 1 + 3 * 0.5 = 2.5.
    return origin.y + scale.y * terrain->gridHeight((x - origin.x) / sx, (z - origin.z) / sz, cellSize);
}

Collider::ShapeKey GroundCollider::shapeKey() const {
    return {terrain->amplitude, terrain->wavelength, static_cast<float>(terrain->seed), size->x, size->y,
            cellSize};
}

std::unique_ptr<btCollisionShape> GroundCollider::makeShape(Vec3 scale) const {
    // The plane passes through its own origin; the centre offset comes from the collision object's
    // transform.
    if (terrain->flat()) return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    // A zero, negative or NaN cell size falls back to 4, which keeps the division below valid.
    float cell = cellSize > 0 ? cellSize.get() : 4.0f;
    const float largest = std::max(std::abs(size->x), std::abs(size->y));
    if (largest / cell > maxCellsPerSide) {
        // Widens the cells until the longer side fits the limit: 4096 units at cell size 4 would
        // need 1024 cells, so the cell becomes 8.
        cell = largest / maxCellsPerSide;
        Log::line("GroundCollider: cell size too small for the ground's size; using " + std::to_string(cell));
    }
    return std::make_unique<GridMeshShape>(terrain, cell, size, scale);
}

std::string GroundCollider::validate() const {
    // A flat ground uses neither size nor cellSize, so they are not checked for it.
    if (!terrain->flat()) {
        if (!(cellSize > 0)) return "cellSize must be above 0";
        if (size->x <= 0 || size->y <= 0) return "size must be above 0";
        if (std::max(size->x, size->y) / cellSize > maxCellsPerSide)
            return "cellSize too small: at most " + std::to_string(maxCellsPerSide) + " cells a side";
    }
    return Collider::validate();
}

DH_REGISTER(GroundCollider) {
    colliderFields(t);
    t.field("size", &GroundCollider::size)
        .field("cellSize", &GroundCollider::cellSize)
        .field("terrain", &GroundCollider::terrain);
}

} // namespace dh
