/*
 * Builds the level and the dinosaurs that the behaviour tests run on. The constructor loads a
 * small scene from text and keeps pointers to its player, overlay and controller; dino() then
 * assembles a body in code and health() wires a health component to the parts dino() made, so
 * dino() has to come first. The remaining helpers advance time in fixed frames, or read and change
 * state through components, reflected fields and the world's event log.
 */
#include "core/Contracts.h"
#include "DinoWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "dinos/ControllerView.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace dh::test {

namespace {
const char* const level = R"({"objects": [
  {"name": "Static", "tag": "Static",
   "components": [{"type": "Script_Main", "enabled": false, "Player_ref": "#p", "LevelEnd_": "#end"}]},
  {"id": "p", "name": "Player", "components": [{"type": "playercontroller", "enabled": false}]},
  {"id": "end", "name": "LevelEnd", "active": false},
  {"name": "DeathSound", "tag": "Dead", "components": [{"type": "AudioSource", "clip": "dino_death"}]}
]})";

// Binds a reference field straight to the object given.
class Direct : public RefResolver {
public:
    explicit Direct(SceneObject* o) : o_(o) {}
    // Ignores the name asked for and binds at once, so the object can be null and needs no id in
    // the scene.
    void resolveObject(const std::string&, std::function<void(SceneObject*)> bind) override { bind(o_); }

private:
    SceneObject* o_;
};

// Fills a reference by field name through the component's type description, so the component's
// class need not be known here. A null target is read as JSON null. The field must exist, as the
// lookup result is not checked.
void setRef(Component& c, const char* field, SceneObject* target) {
    Direct to(target);
    c.type()->field(field)->read(c, target ? Json("") : Json(), to);
}

SceneObject* part(World& w, SceneObject* parent, const std::string& name) {
    SceneObject* o = w.createObject(name, parent);
    o->add<MeshRenderer>()->shape = "sphere";
    return o;
}
} // namespace

DinoWorld::DinoWorld() {
    std::string error;
    // ADD_FAILURE records the error without returning, which is needed because the fatal
    // assertions cannot be used in a constructor.
    if (!world.loadSceneText("DinoWorld", level, &error)) ADD_FAILURE() << error;
    player = world.findByName("Player");
    levelEnd = world.findByName("LevelEnd", true);
    controller = ControllerView::controller(world);
}

// The child names are fixed by health(), which looks up "Body", the three organs and "Bar/Fill".
// The fill image hangs under a separate "Bar" object so that tests can see the whole bar being
// switched off.
SceneObject* DinoWorld::dino(const std::string& name, Vec3 at) {
    SceneObject* d = world.createObject(name);
    d->tag = "Dino";
    d->setPosition(at);
    auto* body = d->add<RigidBody>();
    body->useGravity = false;
    auto* anim = d->add<Animator>();
    anim->states = {{"Idle", 1, true, "", ""},
                    {"Walk", 1, true, "", ""},
                    {"Eat", 1, true, "", ""},
                    {"Die", 1, false, "", ""}};
    anim->body = "Body"; // poses move the body part, never the dinosaur's own position
    part(world, d, "Body");
    for (const char* organ : {"Brain", "Heart", "Lung"})
        part(world, d, organ);
    SceneObject* holder = world.createObject("Bar", d);
    bar("Fill")->setParent(holder, false);
    return d;
}

// Expects a dinosaur made by dino(). Organs are added as Brain, Heart, Lung, and that order gives
// the indices 0 to 2 that the tests compare with the chosen organ. The two materials differ in
// their xray flag, which lets a test tell which one the body wears. Call it before the first step
// that should see these values.
Default_script* DinoWorld::health(SceneObject* d, std::int32_t hp) {
    auto* h = d->add<Default_script>();
    for (const char* organ : {"Brain", "Heart", "Lung"})
        h->Special_parts.emplace_back(d->findChild(organ));
    h->Body_Main = d->findChild("Body");
    h->HealthBar_ = d->findChild("Bar/Fill");
    h->BodyTexture.colour = {0.4f, 0.5f, 0.3f, 1};
    h->Xraytexture.colour = {0.6f, 0.8f, 1, 0.4f};
    h->Xraytexture.xray = true;
    h->Health_ = hp;
    return h;
}

SceneObject* DinoWorld::marker(const std::string& name, Vec3 at) {
    SceneObject* o = world.createObject(name);
    o->setPosition(at);
    return o;
}

SceneObject* DinoWorld::bar(const std::string& name) {
    SceneObject* o = world.createObject(name);
    o->add<Image>()->setFillAmount(1);
    return o;
}

// Each frame is 1/60 s, so step(120) is two seconds; the tests count their timers in these frames.
void DinoWorld::step(int frames) {
    for (int k = 0; k < frames; ++k)
        world.step(frame);
}

void DinoWorld::launchBullet() {
    bullet_ = world.createObject("Bullet");
    setRef(*controller, "I_Am_Bullet", bullet_);
}

// Needs a launchBullet() before it. The controller's field is not written here: only the object is
// destroyed, and bullet_ is reset so that no dangling pointer is kept.
void DinoWorld::landBullet() {
    world.destroy(bullet_);
    bullet_ = nullptr;
}

void DinoWorld::setXRay(bool on) {
    contract::Script_Main::X_ray_Node.set(controller, on);
}

// write() turns the field into JSON, from which the number is taken; the controller itself is not
// changed.
int DinoWorld::kills() const {
    return controller->type()->field("IAmDead")->write(*controller).get<int>();
}

// Counts by object name as well as kind, so sounds played by other objects do not add to the
// number.
int DinoWorld::deathSounds() const {
    int n = 0;
    for (const auto& e : world.events())
        if (e["kind"] == "sound" && e["object"] == "DeathSound") ++n;
    return n;
}

std::string DinoWorld::state(const SceneObject* d) {
    return d->get<Animator>()->currentStateName();
}

void DinoWorld::play(SceneObject* d, const std::string& state) {
    d->get<Animator>()->play(state);
}

float DinoWorld::fill(const SceneObject* image) {
    return image->get<Image>()->fillAmount();
}

void DinoWorld::setFill(SceneObject* image, float amount) {
    image->get<Image>()->setFillAmount(amount);
}

} // namespace dh::test
