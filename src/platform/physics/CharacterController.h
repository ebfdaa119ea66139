#pragma once
#include "platform/physics/CapsuleQuery.h"
#include "platform/physics/Collider.h"

namespace dh {

// An upright capsule that a behaviour moves with move(): it slides along walls, climbs steps up
// to `stepOffset` and slopes up to `slopeLimit`, stands on the ground and stops under ceilings.
// Built on capsule sweeps. It is also a collider: rays hit it and triggers see it. Its fields may
// change at any time (crouching changes `height` and `center`); the next move uses them.
class CharacterController : public Collider {
public:
    // Bits of the result of move(): where the capsule touched something during that move.
    enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

    ColliderSetting<float> height{2.0f}; // tip to tip
    ColliderSetting<float> radius{0.5f};
    float slopeLimit = 45.0f; // degrees; steeper ground is a wall
    float stepOffset = 0.3f;  // highest step climbed without jumping
    float skinWidth = 0.02f;  // gap kept between the capsule and what it touches

    // Moves by `motion` (world units) as far as the world lets it; returns CollisionFlags.
    int move(Vec3 motion);
    // Touched walkable ground during the last move, or stands on it.
    bool isGrounded() const { return grounded_; }
    // The last move's actual displacement over the frame's game time.
    Vec3 velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }
    // The capsule's centre in the world.
    Vec3 worldCenter() const;

    ShapeKey shapeKey() const override { return {height.get(), radius.get()}; }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    bool isCharacter() const override { return true; }
    std::string validate() const override;

private:
    // What every query of one move uses, worked out once.
    struct Shape {
        float radius, height, skin, cosLimit;
        std::uint32_t mask;
    };
    Vec3 slide(const Shape& shape, Vec3 from, Vec3 motion, bool vertical, float ledgeTop, int& flags,
               bool& steepLanding);
    bool onLedge(const CapsuleContact& contact, Vec3 center, float cosLimit);

    float slopeSeen_ = 0, slopeCos_ = 1; // cos(slopeLimit), worked out when slopeLimit changes
    bool grounded_ = false;
    Vec3 velocity_{0.0f};
    int flags_ = None;
};

} // namespace dh
