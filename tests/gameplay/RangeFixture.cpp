/*
 * Sets up the shooting range on a hunt that is already running: one gun with its shot component,
 * hidden hit indicators, and dinosaurs on request straight ahead on the z axis. Both builders wire
 * objects in code, and the helpers read back what a shot did to them.
 */
#include "RangeFixture.h"

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace dh::test {

Range::Range() {
    startHunt();
    rifle = w.createObject("Rifle");
    place = w.createObject("BulletPlace", rifle);
    shot = rifle->add<raycastfire>();
    shot->range = 100;
    shot->projectilecount = 1;
    shot->lineprefab = {"Gameplay/Trace"};
    shot->Bullet_ = {"Gameplay/Bullet"};
    shot->Blood1 = {"Gameplay/Blood"};
    shot->Blood2 = {"Gameplay/BloodMist"};
    shot->GunInst_place = place;
    // The indicators start hidden, so one that is active after a shot was switched on by that
    // shot.
    SceneObject* body = w.createObject("BodyHit");
    body->setActive(false);
    shot->Bodyshot = body;
    SceneObject* head = w.createObject("HeadHit");
    head->setActive(false);
    shot->headshot = head;
}

SceneObject* Range::dino(const std::string& zone, float distance, const std::string& bodyTag) {
    SceneObject* d = w.createObject("Dino");
    // Inactive until the health bar and the scripts are attached, so that nothing starts on a
    // half-built animal.
    d->setActive(false);
    d->tag = bodyTag;
    d->setPosition(Vec3(0, 0, distance));
    auto* rb = d->add<RigidBody>();
    // Kinematic and without gravity, the dinosaur is not moved by physics and the distance given
    // by the test holds.
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* anim = d->add<Animator>();
    anim->states = {{"Walk", 1, true, "", ""}, {"Die", 1, false, "", ""}};
    SceneObject* z = w.createObject("Zone", d);
    z->tag = zone;
    // The box reaches 1 unit to each side of the dinosaur's position, so at distance 10 a straight
    // ray meets it at z = 9.
    z->add<BoxCollider>()->size = Vec3(2.0f);
    SceneObject* bar = w.createObject("HealthBar", d);
    SceneObject* fill = w.createObject("Fill", bar);
    auto* ds = static_cast<standin::Default_script*>(d->addByTypeName("Default_script"));
    ds->HealthBar_ = fill;
    d->addByTypeName("MoveScriptDino");
    d->setActive(true);
    return d;
}

standin::Default_script* Range::health(SceneObject* d) const {
    return static_cast<standin::Default_script*>(d->getByTypeName("Default_script"));
}

int Range::count(const std::string& name) const {
    int n = 0;
    w.visit([&](SceneObject& o) { n += o.name == name ? 1 : 0; });
    return n;
}

} // namespace dh::test
