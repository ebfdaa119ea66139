/*
 * Samples a Terrain into a scaled vertex grid once, then answers ray and capsule queries from it.
 * The constructor also stores the overall height range and each cell's highest corner, which the
 * queries use to reject cells early. Rays step from cell to cell, while capsule queries take the
 * box around the whole movement and test the triangles of the cells under it. A Patch is storage
 * held by the caller: gather chooses its cells, and later queries fill in prepared triangles on
 * first use. Both triangles of a cell share the low-to-high diagonal and wind so that their
 * normals point up.
 */
#include "platform/physics/TerrainGrid.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

// Rounds up so the grid covers the whole extent, less a small tolerance for rounding: 50 over
// cells of 2 gives 25, 51 gives 26.
int cellsFor(float extent, float cell) {
    return static_cast<int>(std::ceil(extent / cell - 1e-4f));
}

// A triangle hit from the side its normal (e1 x e2, up for the grid's triangles) faces.
bool frontHit(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float& t, Vec3& n) {
    // Solves for the hit's weights u and v along the two edges and its distance t along the ray.
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    // A determinant near zero means that the ray runs parallel to the triangle, or that the
    // triangle has no area.
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const Vec3 s = o - a;
    const float u = glm::dot(s, p) * inv;
    // The slack on u and v lets rays along a shared edge hit at least one neighbour instead of
    // slipping between them.
    if (u < -1e-6f || u > 1 + 1e-6f) return false;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < -1e-6f || u + v > 1 + 1e-6f) return false;
    t = glm::dot(e2, q) * inv;
    n = glm::normalize(glm::cross(e1, e2));
    return t >= 0 && glm::dot(n, d) < 0;
}

} // namespace

TerrainGrid::TerrainGrid(const Terrain& terrain, float cellSize, Vec2 size, Vec3 scale) {
    const float cell = cellSize > 0 ? cellSize : 1.0f;
    // Counting from the origin outwards keeps corners on multiples of the cell size: a size of 5
    // with cells of 2 runs from -2 to 2, four cells covering -4 to 4.
    const int i0 = -cellsFor(std::abs(size.x) * 0.5f, cell), i1 = cellsFor(std::abs(size.x) * 0.5f, cell);
    const int j0 = -cellsFor(std::abs(size.y) * 0.5f, cell), j1 = cellsFor(std::abs(size.y) * 0.5f, cell);
    // A size of zero still leaves one cell, so there are always triangles and a valid index to
    // clamp to.
    nx_ = std::max(1, i1 - i0);
    nz_ = std::max(1, j1 - j0);
    // Mirrored scales count by their absolute value, which keeps cell sizes from going negative
    // and the winding upward.
    const Vec3 s = glm::abs(scale);
    cellX_ = cell * s.x;
    cellZ_ = cell * s.z;
    x0_ = static_cast<float>(i0) * cellX_;
    z0_ = static_cast<float>(j0) * cellZ_;
    vertices_.reserve(static_cast<std::size_t>((nx_ + 1) * (nz_ + 1)));
    // Starts from a real corner; starting from 0 would stretch the range of a grid that lies
    // wholly above or below it.
    minY_ = maxY_ = terrain.height(static_cast<float>(i0) * cell, static_cast<float>(j0) * cell) * s.y;
    for (int j = 0; j <= nz_; ++j)
        for (int i = 0; i <= nx_; ++i) {
            // Heights are sampled at unscaled positions and scaled afterwards, so scaling
            // stretches the hills along with the grid.
            const float x = static_cast<float>(i0 + i) * cell, z = static_cast<float>(j0 + j) * cell;
            const float y = terrain.height(x, z) * s.y;
            vertices_.emplace_back(x * s.x, y, z * s.z);
            minY_ = std::min(minY_, y);
            maxY_ = std::max(maxY_, y);
        }
    triangles_.reserve(static_cast<std::size_t>(nx_ * nz_ * 6));
    cellTop_.reserve(static_cast<std::size_t>(nx_ * nz_));
    const int row = nx_ + 1;
    for (int j = 0; j < nz_; ++j)
        for (int i = 0; i < nx_; ++i) {
            // Corners a, b, c, d go around the cell from low x, low z. The order a, c, b and a, d,
            // c makes the normals point up, matching cellHit and triangles().
            const int a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            triangles_.insert(triangles_.end(), {a, c, b, a, d, c});
            cellTop_.push_back(
                std::max({height(i, j), height(i + 1, j), height(i, j + 1), height(i + 1, j + 1)}));
        }
}

bool TerrainGrid::cellHit(int i, int j, Vec3 origin, Vec3 dir, float& distance, Vec3& normal) const {
    const Vec3 p00 = vertex(i, j), p10 = vertex(i + 1, j), p11 = vertex(i + 1, j + 1), p01 = vertex(i, j + 1);
    float t1 = 0, t2 = 0;
    Vec3 n1, n2;
    const bool h1 = frontHit(origin, dir, p00, p11, p10, t1, n1);
    const bool h2 = frontHit(origin, dir, p00, p01, p11, t2, n2);
    if (!h1 && !h2) return false;
    // The ray may cross both triangles of a folded cell; the nearer hit wins, and the first
    // triangle on a tie.
    const bool first = h1 && (!h2 || t1 <= t2);
    distance = first ? t1 : t2;
    normal = first ? n1 : n2;
    return true;
}

bool TerrainGrid::raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec3& normal) const {
    // Clip the ray to the grid's box.
    const Vec3 lo(x0_, minY_ - 1e-3f, z0_);
    const Vec3 hi(x0_ + static_cast<float>(nx_) * cellX_, maxY_ + 1e-3f,
                  z0_ + static_cast<float>(nz_) * cellZ_);
    float t0 = 0, t1 = maxDistance;
    if (!clipToBox(origin, dir, lo, hi, t0, t1)) return false;
    // Walk the cells the ray crosses, in order; skip those whose highest corner is below it.
    const Vec3 start = origin + dir * t0;
    // A start on the far border gives an index one past the end, and rounding may land just
    // outside, so both indices are clamped.
    int i = std::clamp(static_cast<int>(std::floor((start.x - x0_) / cellX_)), 0, nx_ - 1);
    int j = std::clamp(static_cast<int>(std::floor((start.z - z0_) / cellZ_)), 0, nz_ - 1);
    const int si = dir.x > 0 ? 1 : -1, sj = dir.z > 0 ? 1 : -1;
    // Stands for a border that is not reached when the ray runs parallel to it.
    const float never = 1e30f;
    const float stepX = std::abs(dir.x) > 1e-12f ? cellX_ / std::abs(dir.x) : never;
    const float stepZ = std::abs(dir.z) > 1e-12f ? cellZ_ / std::abs(dir.z) : never;
    // Distances are measured from the ray's origin, not from the clipped start, so they compare
    // directly with t0 and t1. Moving towards higher x the next border is i + 1, otherwise it is
    // i.
    float nextX = std::abs(dir.x) > 1e-12f
                      ? (x0_ + static_cast<float>(i + (si > 0)) * cellX_ - origin.x) / dir.x
                      : never;
    float nextZ = std::abs(dir.z) > 1e-12f
                      ? (z0_ + static_cast<float>(j + (sj > 0)) * cellZ_ - origin.z) / dir.z
                      : never;
    float enter = t0;
    for (;;) {
        const float leave = std::min({nextX, nextZ, t1});
        // The ray's lowest point inside this cell: the exit when it descends, else the entry. From
        // height 10 with dir.y = -0.5 and an exit at 8, that is 6, and a cell topping out at 5 is
        // skipped.
        const float lowest = origin.y + dir.y * (dir.y < 0 ? leave : enter);
        if (lowest <= cellTop_[static_cast<std::size_t>(j * nx_ + i)] + 1e-4f &&
            cellHit(i, j, origin, dir, distance, normal))
            return distance <= maxDistance;
        if (leave >= t1) return false;
        enter = leave;
        if (nextX < nextZ) {
            i += si;
            nextX += stepX;
            if (i < 0 || i >= nx_) return false;
        } else {
            j += sj;
            nextZ += stepZ;
            if (j < 0 || j >= nz_) return false;
        }
    }
}

// Border cells stand in for parts of the box beyond the grid; a box wholly outside is refused
// first, so clamping cannot invent a touch.
bool TerrainGrid::cellsIn(Vec3 lo, Vec3 hi, CellRange& range) const {
    if (hi.y < minY_ || lo.y > maxY_) return false;
    auto cell = [](float v, float origin, float size, int count) {
        const float at = (v - origin) / size;
        // Written as a negation so that NaN also ends at cell 0 and never reaches the integer
        // cast.
        if (!(at >= 0)) return 0;
        // Truncation equals floor because the value is not negative here: v = 3.5 with origin -10
        // and size 2 gives 6.75, cell 6.
        return at >= static_cast<float>(count) ? count - 1 : static_cast<int>(at); // floor, without the call
    };
    const float right = x0_ + static_cast<float>(nx_) * cellX_, far = z0_ + static_cast<float>(nz_) * cellZ_;
    if (hi.x < x0_ || lo.x > right || hi.z < z0_ || lo.z > far) return false;
    range = {cell(lo.x, x0_, cellX_, nx_), cell(hi.x, x0_, cellX_, nx_), cell(lo.z, z0_, cellZ_, nz_),
             cell(hi.z, z0_, cellZ_, nz_)};
    return true;
}

void TerrainGrid::triangles(int i, int j, CapsuleQuery::Triangle (&out)[2]) const {
    const Vec3 p00 = vertex(i, j), p10 = vertex(i + 1, j), p11 = vertex(i + 1, j + 1), p01 = vertex(i, j + 1);
    const Vec3 first[3] = {p00, p11, p10}, second[3] = {p00, p01, p11};
    out[0] = CapsuleQuery::prepare(first);
    out[1] = CapsuleQuery::prepare(second);
}

// A box off the grid empties the patch, and queries then fall back to the grid.
void TerrainGrid::gather(Vec3 lo, Vec3 hi, Patch& patch) const {
    CellRange r;
    if (!cellsIn(lo, hi, r)) {
        patch.grid_ = nullptr;
        return;
    }
    if (patch.grid_ == this && r.i0 >= patch.i0_ && r.i1 <= patch.i1_ && r.j0 >= patch.j0_ && r.j1 <= patch.j1_)
        return;
    patch.grid_ = this;
    // The spare border cell lets small later moves reuse the patch. Columns 4 to 5 become 3 to 6,
    // unless the grid ends sooner.
    patch.i0_ = std::max(0, r.i0 - 1);
    patch.i1_ = std::min(nx_ - 1, r.i1 + 1);
    patch.j0_ = std::max(0, r.j0 - 1);
    patch.j1_ = std::min(nz_ - 1, r.j1 + 1);
    // Fresh cells reset the prepared flags; old ones would pass off triangles of other cells as
    // these.
    patch.cells_.assign(static_cast<std::size_t>((patch.i1_ - patch.i0_ + 1) * (patch.j1_ - patch.j0_ + 1)),
                        Patch::Cell{});
}

template <class Fn> void TerrainGrid::forTrianglesIn(Vec3 lo, Vec3 hi, Patch* patch, Fn&& fn) const {
    CellRange r;
    if (!cellsIn(lo, hi, r)) return;
    // The patch is used only if it holds the whole range, so its index below stays in bounds.
    // Although this method is const, it writes into the patch.
    const bool inPatch = patch && patch->grid_ == this && r.i0 >= patch->i0_ && r.i1 <= patch->i1_ &&
                         r.j0 >= patch->j0_ && r.j1 <= patch->j1_;
    CapsuleQuery::Triangle own[2];
    for (int j = r.j0; j <= r.j1; ++j)
        for (int i = r.i0; i <= r.i1; ++i) {
            // Skips cells whose ground lies wholly below the box.
            if (lo.y > cellTop_[static_cast<std::size_t>(j * nx_ + i)]) continue;
            if (inPatch) {
                Patch::Cell& c = patch->cells_[static_cast<std::size_t>(
                    (j - patch->j0_) * (patch->i1_ - patch->i0_ + 1) + (i - patch->i0_))];
                if (!c.prepared) {
                    triangles(i, j, c.triangles);
                    c.prepared = true;
                }
                fn(c.triangles[0], &c.swept[0]);
                fn(c.triangles[1], &c.swept[1]);
            } else {
                triangles(i, j, own);
                fn(own[0], nullptr);
                fn(own[1], nullptr);
            }
        }
}

namespace {

// The box around a capsule swept from its centre by `motion`.
inline void sweptBounds(const Capsule& c, Vec3 motion, Vec3& lo, Vec3& hi) {
    // An upright capsule with half height 0.5 and radius 0.3 reaches 0.3, 0.8, 0.3 from its
    // centre.
    const Vec3 extent = glm::abs(c.axis) * c.halfHeight + Vec3(c.radius);
    lo = glm::min(c.center, c.center + motion) - extent;
    hi = glm::max(c.center, c.center + motion) + extent;
}

} // namespace

bool TerrainGrid::capsuleCast(const Capsule& capsule, Vec3 dir, float maxDistance, CapsuleContact& hit,
                              Patch* patch) const {
    Vec3 lo, hi;
    sweptBounds(capsule, dir * maxDistance, lo, hi);
    bool found = false;
    // Each touch shortens the limit for the triangles after it, so the last one accepted is the
    // nearest. Without any touch, hit is left as it was.
    float best = maxDistance;
    forTrianglesIn(lo, hi, patch, [&](const CapsuleQuery::Triangle& tri, CapsuleQuery::SweptTriangle* swept) {
        CapsuleContact c;
        if (CapsuleQuery::sweepTriangle(capsule, dir, best, tri, swept, c) && (!found || c.distance < best)) {
            hit = c;
            best = c.distance;
            found = true;
        }
    });
    return found;
}

bool TerrainGrid::capsuleOverlap(const Capsule& capsule, CapsuleContact& deepest, Patch* patch) const {
    Vec3 lo, hi;
    sweptBounds(capsule, Vec3(0.0f), lo, hi);
    bool found = false;
    forTrianglesIn(lo, hi, patch, [&](const CapsuleQuery::Triangle& tri, CapsuleQuery::SweptTriangle*) {
        CapsuleContact c;
        // Here the contact's distance is a depth, so the larger value wins; on a tie the first
        // triangle found stays.
        if (CapsuleQuery::overlapTriangle(capsule, tri, c) && (!found || c.distance > deepest.distance)) {
            deepest = c;
            found = true;
        }
    });
    return found;
}

} // namespace dh
