#include "platform/physics/GroundCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BulletMath.h"

namespace dh {

namespace {

// The grid's vertices and triangles; they must outlive the mesh shape that points at them.
struct GridData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    GridData(const Terrain& terrain, float cell, int x0, int z0, int nx, int nz, Vec3 scale) {
        vertices.reserve(static_cast<std::size_t>((nx + 1) * (nz + 1) * 3));
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i) {
                const float x = static_cast<float>(x0 + i) * cell;
                const float z = static_cast<float>(z0 + j) * cell;
                vertices.push_back(x * scale.x);
                vertices.push_back(terrain.height(x, z) * scale.y);
                vertices.push_back(z * scale.z);
            }
        indices.reserve(static_cast<std::size_t>(nx * nz * 6));
        const int row = nx + 1;
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i) {
                const int a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
                // Split along the low-low to high-high diagonal, as Terrain::gridHeight does.
                indices.insert(indices.end(), {a, c, b, a, d, c});
            }
        btIndexedMesh mesh;
        mesh.m_numTriangles = nx * nz * 2;
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = (nx + 1) * (nz + 1);
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        mesh.m_indexType = PHY_INTEGER;
        mesh.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(mesh, PHY_INTEGER);
    }
};

class GridMeshShape : private GridData, public btBvhTriangleMeshShape {
public:
    GridMeshShape(const Terrain& terrain, float cell, int x0, int z0, int nx, int nz, Vec3 scale)
        : GridData(terrain, cell, x0, z0, nx, nz, scale), btBvhTriangleMeshShape(&array, true) {}
};

int cellsFor(float extent, float cell) {
    return static_cast<int>(std::ceil(extent / cell - 1e-4f));
}

} // namespace

float GroundCollider::heightAt(float x, float z) const {
    const SceneObject* o = object();
    const Vec3 origin = o ? o->transformPoint(center) : center;
    const Vec3 scale = o ? o->localScale : Vec3(1.0f);
    if (terrain.flat() || scale.y == 0) return origin.y;
    const float sx = scale.x != 0 ? scale.x : 1.0f, sz = scale.z != 0 ? scale.z : 1.0f;
    return origin.y + scale.y * terrain.gridHeight((x - origin.x) / sx, (z - origin.z) / sz, cellSize);
}

Collider::ShapeKey GroundCollider::shapeKey() const {
    return {terrain.amplitude, terrain.wavelength, static_cast<float>(terrain.seed), size.x, size.y,
            cellSize};
}

std::unique_ptr<btCollisionShape> GroundCollider::makeShape(Vec3 scale) const {
    if (terrain.flat()) return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    float cell = cellSize > 0 ? cellSize : 4.0f;
    const float largest = std::max(std::abs(size.x), std::abs(size.y));
    if (largest / cell > maxCellsPerSide) {
        cell = largest / maxCellsPerSide;
        Log::line("GroundCollider: cell size too small for the ground's size; using " + std::to_string(cell));
    }
    const int x0 = -cellsFor(std::abs(size.x) * 0.5f, cell), x1 = cellsFor(std::abs(size.x) * 0.5f, cell);
    const int z0 = -cellsFor(std::abs(size.y) * 0.5f, cell), z1 = cellsFor(std::abs(size.y) * 0.5f, cell);
    return std::make_unique<GridMeshShape>(terrain, cell, x0, z0, std::max(1, x1 - x0), std::max(1, z1 - z0),
                                           scale);
}

std::string GroundCollider::validate() const {
    if (!terrain.flat()) {
        if (!(cellSize > 0)) return "cellSize must be above 0";
        if (size.x <= 0 || size.y <= 0) return "size must be above 0";
        if (std::max(size.x, size.y) / cellSize > maxCellsPerSide)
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
