#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/physics/CapsuleQuery.h"
#include "platform/physics/Terrain.h"

namespace dh {

// The ground's triangle grid: heights at cell corners sampled from a Terrain, each cell split
// along its low-x low-z to high-x high-z diagonal (as Terrain::gridHeight). Bullet's mesh is made
// from it for rigid bodies; rays walk it cell by cell, which is far cheaper than Bullet's tree walk
// for the long, flat rays of a first-person game, and capsules test only the cells they cross.
class TerrainGrid {
public:
    // Cells of `cellSize` aligned to multiples of it, covering `size` around the origin; then
    // scaled by `scale`.
    TerrainGrid(const Terrain& terrain, float cellSize, Vec2 size, Vec3 scale);

    int columns() const { return nx_; } // cells along x
    int rows() const { return nz_; }    // cells along z
    Vec3 vertex(int i, int j) const {
        return Vec3(x0_ + static_cast<float>(i) * cellX_, height(i, j), z0_ + static_cast<float>(j) * cellZ_);
    }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    // The nearest hit of a ray in the grid's frame (unit `dir`) within `maxDistance`. The ground
    // is solid below its surface, so rays from beneath do not hit it.
    bool raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec3& normal) const;
    // The cells of one small place, gathered once for many capsule queries there (a character's
    // moves); their triangles are prepared when first tested. Queries reaching outside it, or given
    // a patch of another grid, read the grid itself.
    class Patch {
    public:
        void clear() { grid_ = nullptr; }

    private:
        friend class TerrainGrid;
        struct Cell {
            bool prepared = false;
            CapsuleQuery::Triangle triangles[2];
            CapsuleQuery::SweptTriangle swept[2]; // for the capsule that last swept them
        };
        const TerrainGrid* grid_ = nullptr;
        int i0_ = 0, i1_ = -1, j0_ = 0, j1_ = -1;
        std::vector<Cell> cells_; // row by row
    };
    // Makes `patch` hold the cells of the box [lo, hi]: kept as it is when it holds them already
    // (with the triangles it prepared), else gathered anew with a cell more on every side.
    void gather(Vec3 lo, Vec3 hi, Patch& patch) const;

    // The first touch of a capsule swept along unit `dir` within `maxDistance`, in the grid's frame.
    bool capsuleCast(const Capsule& capsule, Vec3 dir, float maxDistance, CapsuleContact& hit,
                     Patch* patch = nullptr) const;
    // The deepest overlap of a capsule with the grid's triangles.
    bool capsuleOverlap(const Capsule& capsule, CapsuleContact& deepest, Patch* patch = nullptr) const;

private:
    struct CellRange {
        int i0, i1, j0, j1;
    };
    // The cells that the box [lo, hi] may touch; false when it misses the grid.
    bool cellsIn(Vec3 lo, Vec3 hi, CellRange& range) const;
    void triangles(int i, int j, CapsuleQuery::Triangle (&out)[2]) const;
    float height(int i, int j) const { return vertices_[static_cast<std::size_t>(j * (nx_ + 1) + i)].y; }
    bool cellHit(int i, int j, Vec3 origin, Vec3 dir, float& distance, Vec3& normal) const;
    // Calls fn(triangle, swept) for both triangles of every cell that the box [lo, hi] may touch;
    // `swept` is the patch's place for what sweeps keep of the triangle, or null.
    template <class Fn> void forTrianglesIn(Vec3 lo, Vec3 hi, Patch* patch, Fn&& fn) const;

    int nx_ = 1, nz_ = 1;
    float x0_ = 0, z0_ = 0, cellX_ = 1, cellZ_ = 1;
    float minY_ = 0, maxY_ = 0;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::vector<float> cellTop_; // highest corner of each cell
};

} // namespace dh
