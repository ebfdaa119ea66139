/*
 * Turns the first touch into a world ray and tests it against the physics colliders up to the
 * camera's far plane.
 */
#include "promo/TouchRay.h"

#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace dh {

bool castTouchRay(World& world, const Camera* camera, Ray& ray, RaycastHit& hit, Vec3& touchPosition) {
    Input& input = world.input();
    // The count comes first because touch(0) needs a touch to exist; this return leaves the three
    // outputs unchanged.
    if (input.touchCount() == 0 || input.taken(input.touch(0).id) || !camera) return false;
    const Vec2 pixel = input.touch(0).position;
    touchPosition = Vec3(pixel, 0.0f);
    const auto* ui = world.system<UiSystem>();
    // Without a UI system the pixel is measured against 1280 by 720.
    const Vec2 screen = ui ? ui->screenSize() : Vec2(1280.0f, 720.0f);
    ray = camera->screenPointToRay(pixel, screen);
    auto* physics = world.system<PhysicsWorld>();
    return physics && physics->raycast(ray, camera->farClip, hit);
}

} // namespace dh
