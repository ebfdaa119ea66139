#pragma once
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

bool sweepTriangle(const Capsule& capsule, Vec3 dir, float maxDistance, const Vec3 (&tri)[3], CapsuleContact& hit);
bool sweepTriangle(const Capsule& capsule, Vec3 dir, float maxDistance, const Triangle& tri, CapsuleContact& hit);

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
