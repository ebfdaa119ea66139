#include "platform/Math.h"

#include <algorithm>
#include <cmath>

namespace dh {

Quat quatFromEuler(Vec3 d) {
    const Vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

static float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Snap values that are 360 up to rounding, so a zero angle reads 0.
    if (a > 359.9999f) a = 0;
    return a;
}

Vec3 eulerFromQuat(Quat q) {
    // Matrix of R = Ry * Rx * Rz; read pitch from m[2][1]-equivalent terms.
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sx = -m[2][1];
    // Pitch from atan2 rather than asin, which loses degrees near +-90.
    const float cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    float x, y, z;
    if (cx > 1e-5f) {
        x = std::atan2(sx, cx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

bool lookRotation(Vec3 dir, Quat& out) {
    if (glm::dot(dir, dir) < 1e-12f) return false;
    const Vec3 f = glm::normalize(dir);
    Vec3 upHint(0, 1, 0);
    if (std::abs(glm::dot(f, upHint)) > 0.9999f) upHint = Vec3(0, 0, 1);
    const Vec3 r = glm::normalize(glm::cross(upHint, f));
    const Vec3 u = glm::cross(f, r);
    out = glm::quat_cast(glm::mat3(r, u, f));
    return true;
}

bool clipToBox(Vec3 origin, Vec3 dir, Vec3 lo, Vec3 hi, float& t0, float& t1) {
    for (int k = 0; k < 3; ++k) {
        if (std::abs(dir[k]) < 1e-12f) {
            if (origin[k] < lo[k] || origin[k] > hi[k]) return false;
            continue;
        }
        float a = (lo[k] - origin[k]) / dir[k], b = (hi[k] - origin[k]) / dir[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace dh
