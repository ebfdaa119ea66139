#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "core/SceneNames.h"
#include "dinos/Default_script.h"
#include "dinos/DestroyDino.h"
#include "gameplay/Script_Main.h"
#include "gameplay/raycastfire.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/kits/controls/TouchControls.h"
#include "platform/kits/weapons/KitGun.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace dh {

namespace {

float wrap180(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

float yawOf(Vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}
float pitchOf(Vec3 v) {
    return glm::degrees(std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)));
}

Vec3 centreOf(const Collider& c) {
    return c.object()->transformPoint(c.center);
}

bool usable(const Ref<Collider>& c) {
    return c && c->enabled() && c->object()->activeInHierarchy();
}

bool isKillZone(const std::string& tag, bool xray) {
    if (tag == tags::Head) return true;
    return xray && (tag == tags::Brain || tag == tags::Heart || tag == tags::Lung);
}

// The X-ray meter is worth switching on above this fill.
constexpr float kXrayReserve = 0.05f;
constexpr int kLevels = 20;

bool readLevel(const std::string& text, int& out) {
    if (text.empty() || text.size() > 2) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    out = std::stoi(text);
    return out >= 1 && out <= kLevels;
}

} // namespace

Bot::Tally Bot::tally() const {
    Tally t = tally_;
    if (t.finished) return t;
    if (const Script_Main* main = Script_Main::Script_Main_Reference.get()) {
        t.seconds = world_.time();
        t.kills = main->IAmDead;
        t.headShots = main->Headshots;
        t.organShots = main->Brainshot + main->Heartshot + main->Lungshot;
        for (const auto& gun : main->ActualGuns)
            if (gun)
                if (const KitGun* kit = gun->get<KitGun>()) t.shots += kit->shotsFired();
    }
    return t;
}

void Bot::finish(bool won) {
    tally_ = tally();
    tally_.finished = true;
    tally_.won = won;
}

void Bot::survey(Script_Main& main) {
    main_ = &main;
    targets_.clear();
    buttons_.clear();
    current_.reset();
    world_.visit([&](SceneObject& o) {
        for (Button* b : o.getAll<Button>())
            buttons_.push_back(b);
        if (o.tag != tags::Dino) return;
        Target t;
        t.body = &o;
        t.health = o.get<Default_script>();
        if (t.health && t.health->HealthBar_) t.bar = t.health->HealthBar_->parent();
        std::vector<Collider*> colliders;
        o.collectInChildren(colliders);
        for (Collider* c : colliders) {
            if (c->isTrigger || c->bodyObject() != &o) continue;
            const std::string& zone = c->object()->tag;
            if (zone == tags::Head)
                t.heads.push_back(c);
            else if (zone == tags::Brain || zone == tags::Heart || zone == tags::Lung)
                t.organs.push_back(c);
            else if (zone == tags::TRex)
                t.plates.push_back(c);
            else
                t.rest.push_back(c);
        }
        targets_.push_back(std::move(t));
    });
}

bool Bot::alive(const Target& t) const {
    if (!t.body || !t.body->activeInHierarchy()) return false;
    if (t.health && (t.health->once || t.health->Health_ <= 0)) return false;
    if (t.bar && !t.bar->activeSelf()) return false; // a kill shot's bullet is on its way
    if (!t.health && t.body->get<DestroyDino>()) return false;
    for (const auto* list : {&t.heads, &t.organs, &t.plates, &t.rest})
        for (const auto& c : *list)
            if (usable(c)) return true;
    return false;
}

bool Bot::clear(Vec3 from, const Collider& c, Vec3 point) const {
    auto* physics = world_.system<PhysicsWorld>();
    if (!physics) return false;
    const Vec3 way = point - from;
    const float length = glm::length(way);
    if (length < 1e-4f) return false;
    RaycastHit hit;
    if (!physics->raycast(from, way, length + 1.0f, hit, mask_)) return false;
    return hit.collider.get() == &c;
}

bool Bot::aimAt(const Target& t, Vec3 from, bool xray, Aim& out) const {
    static const std::vector<Ref<Collider>> none;
    const std::vector<Ref<Collider>>* order[] = {xray ? &t.organs : &none, &t.heads, &t.plates, &t.rest};
    Ref<Collider> fallback;
    for (const auto* list : order)
        for (const auto& c : *list) {
            if (!usable(c)) continue;
            if (!fallback) fallback = c;
            const Vec3 p = centreOf(*c);
            if (clear(from, *c, p)) {
                out = {c, p};
                return true;
            }
        }
    if (!fallback) return false;
    out = {fallback, centreOf(*fallback)};
    return true;
}

SceneObject* Bot::gunInHand(const Script_Main& main) const {
    for (const auto& gun : main.Guns_)
        if (gun && gun->activeInHierarchy()) return gun.get();
    return nullptr;
}

bool Bot::press(Script_Main& main, const char* operation) {
    // The screen's own button when there is one, as a player would tap it.
    for (const auto& b : buttons_)
        if (b && b->operation == operation && b->pressable() && b->click()) return true;
    SceneObject* statics = main.object();
    if (!statics) return false;
    for (const auto& c : statics->components())
        if (c->type() && c->type()->op(operation)) return World::call(*c, operation);
    return false;
}

bool Bot::awaitXray(Script_Main& main) {
    if (main.X_ray_Node || !main.XrayMode || !main.XrayMode->activeInHierarchy()) return false;
    const Image* meter = main.XRay_Filler ? main.XRay_Filler->get<Image>() : nullptr;
    if (meter && meter->fillAmount() < kXrayReserve) return false;
    // After a shot the button's first press only clears its state; the next one turns the view on.
    press(main, "Xary_");
    return true;
}

void Bot::act() {
    Input& in = world_.input();
    Script_Main* main = Script_Main::Script_Main_Reference.get();
    if (!main) return;
    if (main != main_.get()) survey(*main);
    if (tally_.finished) {
        in.setHeld(TouchControls::FireButton, false);
        return;
    }
    if (main->LevelCmplt_Ui && main->LevelCmplt_Ui->activeSelf()) return finish(true);
    if (main->LevelEnd_ && main->LevelEnd_->activeSelf()) return finish(false);
    if (world_.time() > budget) return finish(false);

    if (!main->enabled()) {
        press(*main, "Hunt");
        return;
    }

    SceneObject* gun = gunInHand(*main);
    in.setHeld(TouchControls::FireButton, false);
    if (!gun) return;
    const auto* shot = gun->get<raycastfire>();
    KitGun* kit = gun->get<KitGun>();
    mask_ = shot ? static_cast<std::uint32_t>(shot->mask) : PhysicsWorld::allLayers;
    const float range = shot ? shot->range : 100.0f;
    const Vec3 from = gun->position();

    // The nearest live target, keeping the current one unless another is much nearer.
    const Target* best = nullptr;
    float bestDistance = 0;
    const Target* kept = nullptr;
    float keptDistance = 0;
    for (const Target& t : targets_) {
        if (!alive(t)) continue;
        const float d = glm::distance(t.body->position(), from);
        if (!best || d < bestDistance) {
            best = &t;
            bestDistance = d;
        }
        if (t.body == current_) {
            kept = &t;
            keptDistance = d;
        }
    }
    if (kept && keptDistance < bestDistance * 1.3f) best = kept;
    if (!best) {
        current_.reset();
        if (kit && !kit->reloading && kit->ammo < kit->magazine) in.press(TouchControls::Reload);
        return;
    }
    current_ = best->body;

    const bool waitForXray = awaitXray(*main);
    Aim aim;
    if (!aimAt(*best, from, main->X_ray_Node, aim)) return;

    const Vec3 forward = gun->forward();
    const Vec3 way = aim.point - from;
    const float step = turnRate * world_.clock().frameTime;
    const float yaw = std::clamp(wrap180(yawOf(way) - yawOf(forward)), -step, step);
    const float pitch = std::clamp(pitchOf(way) - pitchOf(forward), -step, step);
    in.addLook(Vec2(yaw, pitch));

    if (waitForXray) return;
    auto* physics = world_.system<PhysicsWorld>();
    RaycastHit hit;
    if (!physics || !physics->raycast(from, forward, range, hit, mask_)) return;
    const bool onAim = hit.collider == aim.collider;
    const bool onKill = hit.body == best->body && isKillZone(hit.tag(), main->X_ray_Node);
    const bool fallbackAim = aim.collider && !isKillZone(aim.collider->object()->tag, main->X_ray_Node);
    const bool onBody = fallbackAim && hit.body == best->body;
    if (onAim || onKill || onBody) in.setHeld(TouchControls::FireButton, true);
}

bool Bot::playLevel(PrefsStore& store, float dt, std::uint32_t seed, Tally& out, std::string* error) {
    World world;
    world.seed(seed);
    world.setPrefs(&store);
    if (!world.loadSceneNow(std::string(scenes::GamePlay), error)) return false;
    Bot bot(world);
    // The bot gives up at the budget; a scene without a controller must not spin for ever either.
    while (!bot.finished() && world.time() <= budget) {
        world.beginFrame(dt);
        bot.act();
        world.runFrame();
    }
    out = bot.tally();
    return true;
}

bool Bot::parseLevels(const std::string& text, int& first, int& last) {
    if (text == "all") {
        first = 1;
        last = kLevels;
        return true;
    }
    const auto dash = text.find('-');
    if (dash == std::string::npos) return readLevel(text, first) && readLevel(text, last);
    return readLevel(text.substr(0, dash), first) && readLevel(text.substr(dash + 1), last) && first <= last;
}

} // namespace dh
