#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/GroundCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerListener.h"

namespace dh::test {

// Logs "<object>:<enter|stay|exit>:<other collider's object>" for every trigger hook it hears.
class TriggerLog : public Behaviour, public TriggerListener {
public:
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

private:
    void note(const char* what, Collider& other);
};

// A world with helpers that build small scenes of colliders.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60.0f;

    PhysicsWorld& physics() { return *world.system<PhysicsWorld>(); }
    SceneObject* box(const std::string& name, Vec3 position, Vec3 size, int layer = 0,
                     SceneObject* parent = nullptr);
    SceneObject* sphere(const std::string& name, Vec3 position, float radius, SceneObject* parent = nullptr);
    GroundCollider* ground(Terrain terrain = {}, Vec3 position = Vec3(0.0f));
    // A standing player: capsule 2 high, radius 0.5, feet at the object's position.
    CharacterController* player(Vec3 feet);
    void frames(int n, float step = dt) {
        for (int i = 0; i < n; ++i)
            world.step(step);
    }

    World world;
};

} // namespace dh::test
