#pragma once
#include <cmath>

#include "platform/Math.h"

namespace dh {

// A capsule: the points within `radius` of the segment centre ± halfHeight × axis (unit axis).
struct Capsule {
    Vec3 center{0.0f};
    Vec3 axis{0.0f, 1.0f, 0.0f};
    float halfHeight = 0;
    float radius = 0;
};

// Where a capsule meets a surface: how far it travelled (sweeps) or how deep it is (overlaps),
// the surface's normal towards the capsule and the touching point on the surface.
struct CapsuleContact {
    float distance = 0;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
};

// Exact capsule queries against one triangle, for ground made of triangles. A sweep moves the
// capsule along unit `dir`; it is blocked where it first touches the triangle, and at once when it
// starts overlapping and moves further in. Surfaces it leaves or grazes do not block it.
namespace CapsuleQuery {

// A triangle with what every query of it needs: its unit normal (zero when degenerate) and the
// outward unit normals of its edges in its plane, worked out once for many queries.
struct Triangle {
    Vec3 v[3];
    Vec3 normal{0.0f};
    Vec3 side[3];
};
Triangle prepare(const Vec3 (&tri)[3]);

// What sweeps of one capsule need of a triangle besides the triangle itself, worked out once for
// many sweeps of that capsule (a character's, move after move): the faces that the triangle's
// edges sweep along the capsule's core, and the boxes of the capsules around the swept triangle's
// rounded edges.
struct SweptTriangle {
    Vec3 core{0.0f};  // the capsule's axis times its half height
    float radius = -1; // the capsule's radius; none yet
    float aa = 0;      // core · core
    bool wall[3] = {}; // edge k sweeps a face: it does not run along the core
    Vec3 side[3];      // that face's outward unit normal
    float ee[3], ea[3], det[3];
    Vec3 lo[9], hi[9]; // upper edges, lower edges, then the cores through the corners
};

bool sweepTriangle(const Capsule& capsule, Vec3 dir, float maxDistance, const Vec3 (&tri)[3], CapsuleContact& hit);
// The rest of a sweep whose capsule, reaching `reach` along the triangle's normal from its centre
// at `side` above the triangle's plane, does not stay clear of that plane.
// `swept` (may be null) keeps what it needs for this capsule from sweep to sweep.
bool sweepNearTriangle(const Capsule& capsule, Vec3 dir, float maxDistance, const Triangle& tri, float side,
                       float reach, SweptTriangle* swept, CapsuleContact& hit);
// Inline: most triangles of a ground's cell are passed clear of their plane.
inline bool sweepTriangle(const Capsule& capsule, Vec3 dir, float maxDistance, const Triangle& tri, SweptTriangle* swept,
                          CapsuleContact& hit) {
    const Vec3 n = tri.normal;
    if (n == Vec3(0.0f)) return false;
    const float reach = capsule.radius + capsule.halfHeight * std::abs(glm::dot(n, capsule.axis));
    const float s0 = glm::dot(n, capsule.center - tri.v[0]), s1 = s0 + glm::dot(n, dir) * maxDistance;
    // Clear of the triangle's plane on one side all the way: it cannot touch the triangle.
    if ((s0 > reach && s1 > reach) || (s0 < -reach && s1 < -reach)) return false;
    return sweepNearTriangle(capsule, dir, maxDistance, tri, s0, reach, swept, hit);
}
inline bool sweepTriangle(const Capsule& capsule, Vec3 dir, float maxDistance, const Triangle& tri, CapsuleContact& hit) {
    return sweepTriangle(capsule, dir, maxDistance, tri, nullptr, hit);
}

// How deep the capsule overlaps the triangle (false when it does not) and which way it leaves:
// along the shortest way out of the triangle, or up its face when its core crosses it.
bool overlapTriangle(const Capsule& capsule, const Vec3 (&tri)[3], CapsuleContact& contact);
bool overlapTriangle(const Capsule& capsule, const Triangle& tri, CapsuleContact& contact);

// The same against the solid half-space below the plane dot(normal, x) = offset (unit normal).
bool sweepPlane(const Capsule& capsule, Vec3 dir, float maxDistance, Vec3 normal, float offset, CapsuleContact& hit);
bool overlapPlane(const Capsule& capsule, Vec3 normal, float offset, CapsuleContact& contact);

// The closest points of a segment and a triangle; returns their distance.
float segmentTriangle(Vec3 p, Vec3 q, const Vec3 (&tri)[3], Vec3& onSegment, Vec3& onTriangle);

} // namespace CapsuleQuery

} // namespace dh
