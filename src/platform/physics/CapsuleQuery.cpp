#include "platform/physics/CapsuleQuery.h"

#include <algorithm>
#include <cmath>

namespace dh::CapsuleQuery {

namespace {

constexpr float tiny = 1e-9f;

// The point of triangle abc nearest to p, by the triangle's Voronoi regions.
Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The closest points of segments p1q1 and p2q2.
void closestSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= tiny && e <= tiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= tiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= tiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > tiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vec3 faceNormal(const Vec3 (&tri)[3]) {
    const Vec3 n = glm::cross(tri[1] - tri[0], tri[2] - tri[0]);
    const float len = glm::length(n);
    return len > tiny ? n / len : Vec3(0.0f);
}

// Where the segment pq crosses the triangle's face, if it does.
bool segmentCrossesFace(Vec3 p, Vec3 q, const Vec3 (&tri)[3], Vec3 n, Vec3& at) {
    const float sp = glm::dot(p - tri[0], n), sq = glm::dot(q - tri[0], n);
    if ((sp > 0 && sq > 0) || (sp < 0 && sq < 0) || sp == sq) return false;
    at = p + (q - p) * (sp / (sp - sq));
    for (int k = 0; k < 3; ++k)
        if (glm::dot(glm::cross(tri[(k + 1) % 3] - tri[k], at - tri[k]), n) < 0) return false;
    return true;
}

// A ray (unit d) from outside into a sphere: the entry distance.
bool raySphere(Vec3 o, Vec3 d, Vec3 centre, float r, float& t) {
    const Vec3 oc = o - centre;
    const float b = glm::dot(d, oc), c = glm::dot(oc, oc) - r * r;
    if (c < 0 || b > 0) return false;
    const float h = b * b - c;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return true;
}

// A ray (unit d) from outside into the capsule around segment uv: the entry distance.
bool rayCapsule(Vec3 o, Vec3 d, Vec3 u, Vec3 v, float r, float& t) {
    const Vec3 ba = v - u, oa = o - u;
    const float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    const float a = baba - bard * bard;
    bool hit = false;
    if (baba > tiny && a > tiny * baba) {
        const float b = baba * glm::dot(d, oa) - baoa * bard;
        const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
        const float h = b * b - a * c;
        if (h < 0) return false; // misses the infinite cylinder, so the end spheres too
        const float tc = (-b - std::sqrt(h)) / a;
        const float y = baoa + tc * bard;
        if (tc >= 0 && y > 0 && y < baba) {
            t = tc;
            hit = true;
        }
    }
    float ts = 0;
    for (const Vec3& end : {u, v})
        if (raySphere(o, d, end, r, ts) && (!hit || ts < t)) {
            t = ts;
            hit = true;
        }
    return hit;
}

// A ray (unit d) through the plane `r` out from a face (outward unit m through `on`), entering
// from outside within `limit`: the distance and the point on the face it lies over.
inline bool rayOffsetPlane(Vec3 o, Vec3 d, Vec3 on, Vec3 m, float r, float limit, float& t, Vec3& onFace) {
    const float above = glm::dot(o - on, m) - r, speed = glm::dot(d, m);
    if (above < 0 || speed >= 0 || above > -speed * limit) return false;
    t = above / -speed;
    onFace = o + d * t - m * r;
    return true;
}

bool insideTriangle(Vec3 p, const Vec3 (&tri)[3], Vec3 n) {
    for (int k = 0; k < 3; ++k)
        if (glm::dot(glm::cross(tri[(k + 1) % 3] - tri[k], p - tri[k]), n) < -1e-7f) return false;
    return true;
}

// The rounded edges' capsules lie within this of where they are: boxes grown by it keep every
// entry that the exact tests accept.
constexpr float edgeMargin = 1e-3f;

SweptTriangle sweptTriangle(const Vec3 (&tri)[3], Vec3 a, float r) {
    SweptTriangle out;
    out.core = a;
    out.radius = r;
    out.aa = glm::dot(a, a);
    const Vec3 reach(r + edgeMargin);
    auto box = [&](int i, Vec3 u, Vec3 v) {
        out.lo[i] = glm::min(u, v) - reach;
        out.hi[i] = glm::max(u, v) + reach;
    };
    for (int k = 0; k < 3; ++k) {
        const Vec3 p = tri[k], q = tri[(k + 1) % 3], e = q - p;
        Vec3 m = glm::cross(e, a);
        const float len = glm::length(m);
        out.ee[k] = glm::dot(e, e);
        out.ea[k] = glm::dot(e, a);
        out.det[k] = out.ee[k] * out.aa - out.ea[k] * out.ea[k];
        out.wall[k] = len > tiny && out.det[k] > tiny;
        if (len > tiny) {
            m /= len;
            if (glm::dot(m, tri[(k + 2) % 3] - p) > 0) m = -m;
        }
        out.side[k] = m;
        box(k, p + a, q + a);
        box(3 + k, p - a, q - a);
        box(6 + k, p - a, p + a);
    }
    return out;
}

// Where the ray (unit d) from outside first enters the triangle swept along the capsule's core and
// grown by its radius: where the moving capsule first touches the triangle, with the normal there
// and the touching point on the triangle.
bool entry(const Capsule& cap, Vec3 d, float limit, const Vec3 (&tri)[3], Vec3 n, const SweptTriangle& sw,
           CapsuleContact& hit) {
    const Vec3 o = cap.center, a = sw.core;
    const float r = cap.radius;
    float t = 0;
    Vec3 on;
    // A hit on a face of the swept triangle is the entry: the face's plane bounds the whole shape.
    const Vec3 top = glm::dot(n, a) >= 0 ? a : -a;
    for (const auto& [shift, m] : {std::pair{top, n}, std::pair{-top, -n}})
        if (rayOffsetPlane(o, d, tri[0] + shift, m, r, limit, t, on) && insideTriangle(on - shift, tri, n)) {
            hit = {t, m, on - shift};
            return true;
        }
    const float aa = sw.aa;
    for (int k = 0; k < 3; ++k) {
        if (!sw.wall[k]) continue;
        const Vec3 p = tri[k], e = tri[(k + 1) % 3] - p, m = sw.side[k];
        if (!rayOffsetPlane(o, d, p, m, r, limit, t, on)) continue;
        // on - p = u e + s a with u, s in [0, 1] and [-1, 1].
        const Vec3 w = on - p;
        const float ee = sw.ee[k], ea = sw.ea[k], ew = glm::dot(e, w), aw = glm::dot(a, w), det = sw.det[k];
        const float u = (ew * aa - ea * aw) / det, s = (ee * aw - ea * ew) / det;
        if (u >= 0 && u <= 1 && s >= -1 && s <= 1) {
            hit = {t, m, p + e * u};
            return true;
        }
    }
    // Otherwise it enters through a rounded edge: the capsules around the swept triangle's edges,
    // each the triangle's edge at one end of the core, or the core through one corner.
    bool found = false;
    float best = limit;
    Vec3 shiftOfBest(0.0f), u0(0.0f), v0(0.0f);
    // An entry within `best` lies in the ray's box up to there and in the capsule's box.
    Vec3 rayLo = glm::min(o, o + d * best), rayHi = glm::max(o, o + d * best);
    auto consider = [&](int box, Vec3 u, Vec3 v, Vec3 shift) {
        if (glm::any(glm::greaterThan(rayLo, sw.hi[box])) || glm::any(glm::lessThan(rayHi, sw.lo[box]))) return;
        float tc = 0;
        if (rayCapsule(o, d, u, v, r, tc) && tc <= best) {
            best = tc;
            shiftOfBest = shift;
            u0 = u;
            v0 = v;
            found = true;
            rayLo = glm::min(o, o + d * best);
            rayHi = glm::max(o, o + d * best);
        }
    };
    // The capsules around one end's edges lie within r of that end's plane: a ray staying farther
    // from it cannot enter them.
    auto nearPlane = [&](Vec3 shift) {
        const float start = glm::dot(n, o - tri[0] - shift), end = start + glm::dot(n, d) * limit;
        return std::min(start, end) <= r + edgeMargin && std::max(start, end) >= -r - edgeMargin;
    };
    const bool upper = nearPlane(a), lower = nearPlane(-a);
    for (int k = 0; k < 3; ++k) {
        const Vec3 p = tri[k], q = tri[(k + 1) % 3];
        if (upper) consider(k, p + a, q + a, a);
        if (lower) consider(3 + k, p - a, q - a, -a);
        consider(6 + k, p - a, p + a, Vec3(0.0f));
    }
    if (!found) return false;
    const Vec3 at = o + d * best;
    const Vec3 uv = v0 - u0;
    const float len2 = glm::dot(uv, uv);
    const Vec3 core = u0 + uv * (len2 > tiny ? std::clamp(glm::dot(at - u0, uv) / len2, 0.0f, 1.0f) : 0.0f);
    const Vec3 normal = at - core;
    const float len = glm::length(normal);
    // A corner's core runs along the capsule: its touching point is the corner itself.
    const Vec3 point = shiftOfBest == Vec3(0.0f) ? u0 + a : core - shiftOfBest;
    hit = {best, len > tiny ? normal / len : n, point};
    return true;
}

} // namespace

namespace {

float segmentTriangle(Vec3 p, Vec3 q, const Vec3 (&tri)[3], Vec3 n, Vec3& onSegment, Vec3& onTriangle) {
    Vec3 at;
    if (segmentCrossesFace(p, q, tri, n, at)) {
        onSegment = onTriangle = at;
        return 0;
    }
    float best = 1e30f;
    auto keep = [&](Vec3 s, Vec3 t) {
        const float d = glm::dot(s - t, s - t);
        if (d < best) {
            best = d;
            onSegment = s;
            onTriangle = t;
        }
    };
    keep(p, closestOnTriangle(p, tri[0], tri[1], tri[2]));
    keep(q, closestOnTriangle(q, tri[0], tri[1], tri[2]));
    for (int k = 0; k < 3; ++k) {
        Vec3 s, t;
        closestSegments(p, q, tri[k], tri[(k + 1) % 3], s, t);
        keep(s, t);
    }
    return std::sqrt(best);
}

} // namespace

float segmentTriangle(Vec3 p, Vec3 q, const Vec3 (&tri)[3], Vec3& onSegment, Vec3& onTriangle) {
    return segmentTriangle(p, q, tri, faceNormal(tri), onSegment, onTriangle);
}

Triangle prepare(const Vec3 (&tri)[3]) {
    Triangle t{{tri[0], tri[1], tri[2]}, faceNormal(tri), {}};
    for (int k = 0; k < 3; ++k) {
        const Vec3 m = glm::cross(tri[(k + 1) % 3] - tri[k], t.normal);
        const float len = glm::length(m);
        t.side[k] = len > tiny ? m / len : Vec3(0.0f);
        if (glm::dot(t.side[k], tri[(k + 2) % 3] - tri[k]) > 0) t.side[k] = -t.side[k];
    }
    return t;
}

namespace {

// Whether the capsule's core, moved by up to `motion`, stays farther than its radius outside one
// of the triangle's edges: then it cannot touch the triangle. The margin keeps every contact that
// the exact tests accept within their tolerances.
inline bool beyondAnEdge(const Capsule& cap, Vec3 motion, const Triangle& tri) {
    constexpr float margin = 1e-3f;
    const Vec3 a = cap.axis * cap.halfHeight;
    for (int k = 0; k < 3; ++k) {
        const float start = glm::dot(tri.side[k], cap.center - tri.v[k]) - std::abs(glm::dot(tri.side[k], a));
        const float end = start + glm::dot(tri.side[k], motion);
        if (std::min(start, end) > cap.radius + margin) return true;
    }
    return false;
}

} // namespace

bool overlapTriangle(const Capsule& cap, const Triangle& tri, CapsuleContact& contact) {
    const Vec3 a = cap.axis * cap.halfHeight;
    const Vec3 n = tri.normal;
    const float side = glm::dot(n, cap.center - tri.v[0]);
    if (std::abs(side) >= cap.radius + std::abs(glm::dot(n, a))) return false;
    if (beyondAnEdge(cap, Vec3(0.0f), tri)) return false;
    Vec3 onSegment, onTriangle;
    const float distance = segmentTriangle(cap.center - a, cap.center + a, tri.v, n, onSegment, onTriangle);
    if (distance >= cap.radius) return false;
    contact.point = onTriangle;
    if (distance > 1e-6f) {
        contact.normal = (onSegment - onTriangle) / distance;
        contact.distance = cap.radius - distance;
        return true;
    }
    // The core crosses the face: out the way the face looks, which is up for ground.
    contact.normal = n;
    contact.distance = cap.radius + std::abs(glm::dot(n, a)) - side;
    return true;
}

bool overlapTriangle(const Capsule& cap, const Vec3 (&tri)[3], CapsuleContact& contact) {
    return overlapTriangle(cap, prepare(tri), contact);
}

bool sweepNearTriangle(const Capsule& cap, Vec3 dir, float maxDistance, const Triangle& tri, float s0, float reach,
                       SweptTriangle* swept, CapsuleContact& hit) {
    const Vec3 n = tri.normal;
    if (beyondAnEdge(cap, dir * maxDistance, tri)) return false;
    CapsuleContact start;
    if (std::abs(s0) < reach && overlapTriangle(cap, tri, start)) {
        if (glm::dot(start.normal, dir) >= -1e-4f) return false; // moving out
        hit = start;
        hit.distance = 0;
        return true;
    }
    const Vec3 core = cap.axis * cap.halfHeight;
    SweptTriangle own;
    SweptTriangle& sw = swept ? *swept : own;
    if (!swept || sw.radius != cap.radius || sw.core != core) sw = sweptTriangle(tri.v, core, cap.radius);
    CapsuleContact c;
    if (!entry(cap, dir, maxDistance, tri.v, n, sw, c) || glm::dot(c.normal, dir) > -1e-4f) return false; // grazing
    hit = c;
    return true;
}

bool sweepTriangle(const Capsule& cap, Vec3 dir, float maxDistance, const Vec3 (&tri)[3], CapsuleContact& hit) {
    return sweepTriangle(cap, dir, maxDistance, prepare(tri), hit);
}

namespace {

// How far the capsule's centre stands above the plane's surface less its reach down to it, and the
// capsule's point nearest the plane.
float planeClearance(const Capsule& cap, Vec3 n, float offset, Vec3& lowest) {
    const Vec3 a = cap.axis * cap.halfHeight;
    const Vec3 end = glm::dot(n, a) > 0 ? cap.center - a : cap.center + a;
    lowest = end - n * cap.radius;
    return glm::dot(n, lowest) - offset;
}

} // namespace

bool sweepPlane(const Capsule& cap, Vec3 dir, float maxDistance, Vec3 n, float offset, CapsuleContact& hit) {
    Vec3 lowest;
    const float clearance = planeClearance(cap, n, offset, lowest);
    const float speed = glm::dot(n, dir);
    if (speed > -1e-4f) return false; // leaving or grazing
    const float t = std::max(0.0f, clearance / -speed);
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.normal = n;
    hit.point = lowest + dir * t - n * std::min(0.0f, clearance);
    return true;
}

bool overlapPlane(const Capsule& cap, Vec3 n, float offset, CapsuleContact& contact) {
    Vec3 lowest;
    const float clearance = planeClearance(cap, n, offset, lowest);
    if (clearance >= 0) return false;
    contact.distance = -clearance;
    contact.normal = n;
    contact.point = lowest - n * clearance;
    return true;
}

} // namespace dh::CapsuleQuery
