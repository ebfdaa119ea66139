/*
 * Builds the small collider scenes that the physics tests share. Each helper creates an object in
 * the fixture's world, places it, then adds and sets up its component.
 */
#include "platform/physics/PhysicsFixture.h"

namespace dh::test {

void TriggerLog::note(const char* what, Collider& other) {
    if (log) log->push_back(object()->name + ":" + what + ":" + other.object()->name);
}

SceneObject* PhysicsTest::box(const std::string& name, Vec3 position, Vec3 size, int layer,
                              SceneObject* parent) {
    SceneObject* o = world.createObject(name, parent);
    // Set after parenting and as a world position, so the parent's own transform does not shift
    // it.
    o->setPosition(position);
    auto* c = o->add<BoxCollider>();
    c->size = size;
    c->layer = layer;
    return o;
}

SceneObject* PhysicsTest::sphere(const std::string& name, Vec3 position, float radius, SceneObject* parent) {
    SceneObject* o = world.createObject(name, parent);
    o->setPosition(position);
    o->add<SphereCollider>()->radius = radius;
    return o;
}

GroundCollider* PhysicsTest::ground(Terrain terrain, Vec3 position) {
    SceneObject* o = world.createObject("Ground");
    o->setPosition(position);
    auto* g = o->add<GroundCollider>();
    g->terrain = terrain;
    g->size = Vec2(200.0f);
    g->cellSize = 4;
    return g;
}

CharacterController* PhysicsTest::player(Vec3 feet) {
    SceneObject* o = world.createObject("Player");
    o->setPosition(feet);
    auto* cc = o->add<CharacterController>();
    // Half the capsule's height of 2, which puts its bottom at the object's position.
    cc->center = Vec3(0, 1, 0);
    return cc;
}

DH_REGISTER(TriggerLog) {}

} // namespace dh::test
