#pragma once
#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace dh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A colour as four floats r, g, b, a in 0..1.
struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as level authors expect.
Quat quatFromEuler(Vec3 degrees);
// Euler angles in degrees (each in 0..360) of a rotation, the inverse of quatFromEuler.
Vec3 eulerFromQuat(Quat q);
// The rotation whose forward (+Z) looks along `dir`, with +Y up; false for a zero direction.
bool lookRotation(Vec3 dir, Quat& out);
// Narrows [t0, t1] to where origin + t dir lies inside the box [lo, hi] (the slab test); false when
// nothing of it does.
bool clipToBox(Vec3 origin, Vec3 dir, Vec3 lo, Vec3 hi, float& t0, float& t1);

} // namespace dh
