#pragma once
#include "platform/Math.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace dh {

class Camera;
class World;

// Casts a ray from the camera through the first touch's screen position; true when it hits a
// collider. False when no touch is down, an overlay above took it, or there is no camera.
bool castTouchRay(World& world, const Camera* camera, Ray& ray, RaycastHit& hit, Vec3& touchPosition);

} // namespace dh
