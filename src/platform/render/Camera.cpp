/*
 * Builds the camera's matrices from its object's pose and converts between screen pixels and world
 * space. Both conversions use the same projection and view, so a pixel's ray and a projected point
 * agree. The static queries gather the world's cameras afresh and read the last one, which is the
 * top one.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/render/RenderScene.h"

namespace dh {

DH_REGISTER(Camera) {
    // The near and far planes are registered under shorter names than their members have.
    t.field("fov", &Camera::fov)
        .field("near", &Camera::nearClip)
        .field("far", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("size", &Camera::size)
        .field("depth", &Camera::depth)
        .field("clear", &Camera::clear)
        .field("background", &Camera::background)
        .field("hud", &Camera::hud)
        .field("pace", &Camera::pace);
}

Mat4 Camera::view() const {
    const SceneObject* o = object();
    const Vec3 eye = o->position();
    // Our objects look along +Z; glm's view looks along -Z, so build it from forward and up.
    return glm::lookAtLH(eye, eye + o->forward(), o->up());
}

Mat4 Camera::projection(float aspect) const {
    // Out-of-range settings are bent into usable ones: the far plane stays at least twice the near
    // distance away, so the depth range cannot collapse.
    aspect = aspect > 0 ? aspect : 1.0f;
    const float n = std::max(nearClip, 0.001f);
    const float f = std::max(farClip, n * 2);
    if (orthographic) {
        const float h = std::max(size, 0.001f);
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
    }
    // At 0 or 180 degrees the perspective would degenerate, hence the clamp.
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fov, 1.0f, 179.0f)), aspect, n, f);
}

Ray Camera::screenPointToRay(Vec2 pixel, Vec2 screen) const {
    const Vec2 s = glm::max(screen, Vec2(1.0f));
    // Maps pixels to -1..1 and flips y, since pixel rows run downwards: the top left pixel corner
    // (0, 0) becomes (-1, 1).
    const Vec2 ndc(2.0f * pixel.x / s.x - 1.0f, 1.0f - 2.0f * pixel.y / s.y);
    const Mat4 inv = glm::inverse(projection(s.x / s.y) * view());
    // Unprojects the pixel at the near and far planes. The ray therefore starts on the near plane,
    // not at the camera's position, which also suits orthographic views.
    const glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    Ray ray;
    ray.origin = Vec3(a) / a.w;
    ray.direction = glm::normalize(Vec3(b) / b.w - ray.origin);
    return ray;
}

Vec3 Camera::worldToScreen(Vec3 point, Vec2 screen) const {
    const Vec2 s = glm::max(screen, Vec2(1.0f));
    const glm::vec4 clip = projection(s.x / s.y) * view() * glm::vec4(point, 1.0f);
    // Avoids dividing by zero for points level with the camera. Behind a perspective camera w is
    // negative and the picture position is mirrored, so callers must check the returned distance.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec3 ndc = Vec3(clip) / w;
    const float distance = glm::dot(point - object()->position(), object()->forward());
    return {(ndc.x + 1.0f) * 0.5f * s.x, (1.0f - ndc.y) * 0.5f * s.y, distance};
}

std::string Camera::validate() const {
    if (clear == "sky" || clear == "colour" || clear == "depth" || clear == "none") return {};
    return "unknown clear '" + clear + "' (known: sky, colour, depth, none)";
}

SceneObject* Camera::cutaway(World& world) {
    RenderScene scene;
    scene.gatherCameras(world);
    return cutaway(scene.cameras);
}

SceneObject* Camera::cutaway(const std::vector<Camera*>& byDepth) {
    // A cut-away lower in the order has no effect while another camera is on top.
    return !byDepth.empty() && !byDepth.back()->hud ? byDepth.back()->object() : nullptr;
}

float Camera::paceOf(World& world) {
    RenderScene scene;
    scene.gatherCameras(world);
    return scene.cameras.empty() ? 1.0f : std::clamp(scene.cameras.back()->pace, 0.05f, 1.0f);
}

} // namespace dh
