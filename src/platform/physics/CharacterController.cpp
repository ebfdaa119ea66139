/*
 * Turns a wanted displacement into capsule sweeps and writes the reached position back to the
 * object. move() fixes the scaled capsule, skin and slope cosine in a Shape, pushes the capsule
 * out of what it already overlaps, then calls slide() for the sideways part and again for the
 * vertical part. slide() asks onLedge() about steep contacts of the vertical pass and reports
 * through the flags and steepLanding that move() hands it. The grounded state left by one move
 * decides whether the next may step up.
 */
#include "platform/physics/CharacterController.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace dh {

namespace {

Vec3 worldScaleOf(const SceneObject& o) {
    Vec3 s = o.localScale();
    for (const SceneObject* a = o.parent(); a; a = a->parent())
        s *= a->localScale();
    return glm::abs(s);
}

// The wider horizontal scale wins, since a capsule is round: radius 0.5 at scale (2, 1, 3) gives
// 1.5.
float capsuleRadius(float radius, Vec3 scale) {
    return std::max(1e-3f, radius * std::max(scale.x, scale.z));
}
// Never less than two radii, so the straight part between the caps cannot get a negative length:
// height 1 with r 0.75 becomes 1.5, a sphere.
float capsuleHeight(float height, float r, Vec3 scale) {
    return std::max(2.0f * r, height * scale.y);
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Vec3 CharacterController::worldCenter() const {
    return object()->transformPoint(center);
}

// Bullet takes the distance between the cap centres, not tip to tip: height 2 and radius 0.5 at
// scale 1 give 1. The sizes come from the same helpers as in move(), so rays and triggers meet the
// capsule that is swept.
std::unique_ptr<btCollisionShape> CharacterController::makeShape(Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    const float r = capsuleRadius(radius, s);
    return std::make_unique<btCapsuleShape>(r, capsuleHeight(height, r, s) - 2.0f * r);
}

std::string CharacterController::validate() const {
    if (!(radius > 0) || height < 0) return "radius must be above 0 and height not negative";
    if (stepOffset < 0 || skinWidth < 0) return "stepOffset and skinWidth must not be negative";
    return Collider::validate();
}

int CharacterController::move(Vec3 motion) {
    PhysicsWorld* physics = this->physics();
    if (!physics || !object()) {
        velocity_ = Vec3(0.0f);
        grounded_ = false;
        flags_ = None;
        return None;
    }
    // A NaN or infinite motion counts as standing still; the push-out and the ground probe still
    // run.
    if (!finite(motion)) motion = Vec3(0.0f);
    // The starting pair, 0 degrees and cosine 1, already agrees. At 45 degrees the cosine is about
    // 0.707, the least normal.y that counts as walkable.
    if (!(slopeLimit == slopeSeen_)) {
        slopeSeen_ = slopeLimit;
        slopeCos_ = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    }
    const Vec3 scale = worldScaleOf(*object());
    const float scaledRadius = capsuleRadius(radius, scale);
    const Shape shape{scaledRadius, capsuleHeight(height, scaledRadius, scale), std::max(1e-3f, skinWidth), slopeCos_,
                      physics->collisionMask(layerIndex())};
    const float r = shape.radius, h = shape.height, skin = shape.skin;
    const std::uint32_t mask = shape.mask;
    const Vec3 start = worldCenter();
    // Every query below stays within this of the start (each slide travels at most its motion),
    // so one search of the world serves them all; the push-out's few millimetres fit in the slack.
    const float climb = std::max(0.0f, stepOffset);
    // The climb counts twice because it may be made up and then down again. Motion (0.1, -0.2, 0),
    // step 0.3 and skin 0.02 give 0.3 + 0.6 + 0.08 + 0.05 = 1.03.
    const float reach = std::abs(motion.x) + std::abs(motion.y) + std::abs(motion.z) + 2 * climb + 4 * skin + 0.05f;
    // Must stay alive until the last sweep. Queries reuse what it gathered only with this same
    // radius, height, mask and ignored collider.
    const PhysicsWorld::CapsuleMove scope(*physics, start, r, h, reach, mask, this);
    const Vec3 from = start + physics->capsulePushOut(start, r, h, mask, this);
    const Vec3 horizontal(motion.x, 0.0f, motion.z);
    // Ledges higher than a step above the feet are walls, not ground.
    const float ledgeTop = from.y - h / 2 + std::max(0.0f, stepOffset) + skin;

    // Step up first, move sideways, then come down by the step and the motion's own fall.
    auto attempt = [&](float step, int& flags, bool& steepLanding) {
        // Each attempt starts again from `from`, so a second one is not affected by the first.
        // With step 0.3 and motion.y -0.1 the last slide goes down 0.4; under a ceiling 0.15 away
        // the lift is only 0.13.
        Vec3 p = from;
        float up = 0;
        if (step > 0) {
            CapsuleContact hit;
            up = step;
            if (physics->capsuleCast(p, r, h, Vec3(0, 1, 0), step + skin, hit, mask, this))
                up = std::max(0.0f, hit.distance - skin);
            p.y += up;
        }
        p = slide(shape, p, horizontal, false, ledgeTop, flags, steepLanding);
        return slide(shape, p, Vec3(0.0f, motion.y - up, 0.0f), true, ledgeTop, flags, steepLanding);
    };
    const bool walking = glm::length(horizontal) > 1e-6f && motion.y <= 0;
    // grounded_ still holds the previous move's result here. In the air or while rising there is
    // no step up.
    const float step = grounded_ && walking ? stepOffset : 0.0f;
    int flags = None;
    bool steep = false;
    Vec3 end = attempt(step, flags, steep);
    if (step > 0 && steep) {
        // A step must end on walkable ground, or steep slopes could be climbed step by step.
        flags = None;
        steep = false;
        end = attempt(0, flags, steep);
    }

    bool grounded = flags & Below;
    // A resting capsule hangs one skin above the ground, so the probe reaches two. This finds the
    // ground when the vertical slide had nothing to sweep; the character is then grounded although
    // the returned flags lack Below.
    if (!grounded && motion.y <= 0) {
        CapsuleContact hit;
        grounded = physics->capsuleCast(end, r, h, Vec3(0, -1, 0), 2.0f * skin, hit, mask, this) &&
                   hit.normal.y >= shape.cosLimit;
    }

    const Vec3 delta = end - start;
    SceneObject& o = *object();
    // The object's origin shifts by the same amount as the capsule's centre, so the centre offset
    // need not be undone. The push-out is part of delta and therefore of velocity_.
    o.setPosition(o.position() + delta);
    // Bullet's copy is placed by the next query that does not ignore this collider, so several
    // moves in a row do not each pay for it.
    physics->placeLater(*this);
    const float dt = world().deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vec3(0.0f);
    grounded_ = grounded;
    flags_ = flags;
    return flags;
}

// Landing on the edge of a step gives a steep contact normal; what counts is the surface just
// beyond the edge, found by a short ray down past the contact point.
bool CharacterController::onLedge(const CapsuleContact& contact, Vec3 center, float cosLimit) {
    if (contact.normal.y <= 0) return false;
    Vec3 outward(contact.point.x - center.x, 0.0f, contact.point.z - center.z);
    const float length = glm::length(outward);
    // A contact straight below the centre has no outward direction to look in.
    if (length < 1e-4f) return false;
    outward /= length;
    RaycastHit below;
    // Starts 2 cm beyond the contact and 5 cm above it; the 10 cm ray therefore finds surfaces
    // down to 5 cm below the edge.
    const Vec3 origin = contact.point + outward * 0.02f + Vec3(0, 0.05f, 0);
    return physics()->raycast(origin, Vec3(0, -1, 0), 0.1f, below, physics()->collisionMask(layerIndex())) &&
           below.normal.y >= cosLimit;
}

// Each of up to four rounds sweeps, stops a skin short and turns the remaining motion along the
// surface it met, so corners of several surfaces are followed in turn.
Vec3 CharacterController::slide(const Shape& shape, Vec3 from, Vec3 motion, bool vertical, float ledgeTop,
                                int& flags, bool& steepLanding) {
    PhysicsWorld& physics = *this->physics();
    const float r = shape.radius, h = shape.height, skin = shape.skin, cosLimit = shape.cosLimit;
    const std::uint32_t mask = shape.mask;
    Vec3 pos = from;
    Vec3 remaining = motion;
    for (int i = 0; i < 4; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-6f) break;
        const Vec3 dir = remaining / length;
        CapsuleContact hit;
        if (!physics.capsuleCast(pos, r, h, dir, length + skin, hit, mask, this)) {
            pos += remaining;
            break;
        }
        // With length 0.5, a hit at 0.3 and skin 0.02 it travels 0.28 and keeps 0.22. A hit nearer
        // than the skin gives 0 rather than a step backwards.
        const float travel = std::clamp(hit.distance - skin, 0.0f, length);
        pos += dir * travel;
        remaining = dir * (length - travel);
        Vec3 n = hit.normal;
        // The second test keeps upright walls from being walkable when slopeLimit is 90 and the
        // cosine is about 0.
        const bool walkable = (n.y >= cosLimit && n.y > 1e-3f) ||
                              (vertical && hit.point.y <= ledgeTop && onLedge(hit, pos, cosLimit));
        flags |= walkable ? Below : n.y < -0.3f ? Above : Sides;
        if (vertical) {
            if (walkable && remaining.y <= 0) break; // standing on it
            // Tells move() that a stepped attempt came down on steep ground and must be repeated
            // without the step.
            if (n.y > 0 && remaining.y < 0) steepLanding = true;
        } else if (!walkable) {
            // Walls and steep ground block sideways motion without lifting the character.
            n.y = 0;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        // Removes the part pressing into the surface. Walkable ground keeps its tilted normal in
        // the sideways pass, so the motion turns uphill: (0.22, 0, 0) against (-0.6, 0.8, 0)
        // becomes about (0.141, 0.106, 0).
        remaining -= n * glm::dot(remaining, n);
        if (glm::dot(remaining, motion) <= 0) break; // never turn back against the wanted motion
    }
    return pos;
}

DH_REGISTER(CharacterController) {
    t.field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("center", static_cast<ColliderSetting<Vec3> CharacterController::*>(&Collider::center))
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("layer", static_cast<ColliderSetting<std::int32_t> CharacterController::*>(&Collider::layer));
}

} // namespace dh
