#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "core/Contracts.h"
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
#include "platform/ui/UiSystem.h"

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

float rangeOf(const SceneObject* gun) {
    const auto* shot = gun ? gun->get<raycastfire>() : nullptr;
    return shot ? shot->range : 0.0f;
}

// The X-ray meter is worth switching on above this fill.
constexpr float kXrayReserve = 0.05f;
constexpr int kLevels = 20;
// A target counts as in reach this far inside the gun's range, so spread and a step do not undo it.
constexpr float kReachMargin = 3;
// Seconds a gun change is given before the next one.
constexpr double kSwitchPause = 0.4;
// Seconds a shot is given before a change: a kill shot's bullet starts on the next frame, under
// the gun, and changing guns before that would leave it unlaunched.
constexpr double kShotSettle = 0.05;
// A bar that went off this long ago without a bullet in flight belongs to a kill shot that never
// flew: the dinosaur is still coming.
constexpr double kLostBullet = 1;
// A reload starts only when nothing can end the level within its time plus this.
constexpr float kReloadCover = 1.5f;
// Below this closing speed a charger is taken to stand still: the bot walks up to it.
constexpr float kStandingStill = 0.5f;
// Urgency of a target with no trigger (boards, walkers): after every threat, nearest first.
constexpr float kNoThreat = 1e5f;
// Another target takes over only when this much more urgent than the current one.
constexpr float kKeepCurrent = 0.75f;
// Weight of the newest frame in the smoothed closing speed.
constexpr float kClosingBlend = 0.1f;

bool readLevel(const std::string& text, int& out) {
    if (text.empty() || text.size() > 2) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    out = std::stoi(text);
    return out >= 1 && out <= kLevels;
}

} // namespace

Bot::Bot(World& world, std::uint32_t seed) : world_(world), rng_(seed) {
    if (Script_Main* main = Script_Main::Script_Main_Reference.get()) survey(*main);
}

Bot::Tally Bot::tally() const {
    Tally t = tally_;
    if (t.finished) return t;
    if (const Script_Main* main = Script_Main::Script_Main_Reference.get()) {
        t.seconds = world_.time();
        t.kills = main->IAmDead;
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
    shotsSeen_ = 0;
    damageSeen_ = damageSignal(main);
    headsSeen_ = main.Headshots;
    organsSeen_ = main.Brainshot + main.Heartshot + main.Lungshot;
}

bool Bot::alive(const Target& t) const {
    if (!t.body || !t.body->activeInHierarchy()) return false;
    if (t.health && (t.health->once || t.health->Health_ <= 0)) return false;
    if (t.body->get<DestroyDino>()) return false;
    if (t.barGoneAt >= 0) {
        // A kill shot's bullet is on its way.
        const Script_Main* main = main_.get();
        if ((main && main->I_Am_Bullet) || world_.time() - t.barGoneAt < kLostBullet) return false;
    }
    if (!t.health) {
        // A target goes with its plates; the post it stands on is no target.
        return std::any_of(t.plates.begin(), t.plates.end(), usable);
    }
    for (const auto* list : {&t.heads, &t.organs, &t.plates, &t.rest})
        for (const auto& c : *list)
            if (usable(c)) return true;
    return false;
}

void Bot::watch() {
    const float dt = world_.clock().frameTime;
    for (Target& t : targets_) {
        if (!t.body) continue;
        if (t.bar && !t.bar->activeSelf() && t.barGoneAt < 0) t.barGoneAt = world_.time();
        const DinoThreat threat = DinoThreat::of(*t.body);
        tally_.closestMetres = std::min(tally_.closestMetres, threat.metres);
        tally_.leastFood = std::min(tally_.leastFood, threat.food);
        if (std::isfinite(threat.metres) && std::isfinite(t.lastMetres) && dt > 0) {
            const float speed = std::max(0.0f, (t.lastMetres - threat.metres) / dt);
            t.closing += (speed - t.closing) * kClosingBlend;
        }
        t.lastMetres = threat.metres;
    }
}

float Bot::urgency(const Target& t) const {
    const DinoThreat threat = DinoThreat::of(*t.body);
    float seconds = kNoThreat;
    if (std::isfinite(threat.metres))
        seconds = std::max(0.0f, threat.metres) / std::max(t.closing, kStandingStill * 0.1f);
    if (std::isfinite(threat.foodFrames)) seconds = std::min(seconds, threat.foodFrames * world_.clock().frameTime);
    return seconds;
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
                out = {c, p, true};
                return true;
            }
        }
    if (!fallback) return false;
    out = {fallback, centreOf(*fallback), false};
    return true;
}

SceneObject* Bot::gunInHand(const Script_Main& main) const {
    for (const auto& gun : main.Guns_)
        if (gun && gun->activeInHierarchy()) return gun.get();
    return nullptr;
}

std::size_t Bot::gunFor(const Script_Main& main, float distance) const {
    const auto& guns = main.Guns_;
    std::size_t longest = 0;
    for (std::size_t k = 0; k < guns.size(); ++k) {
        const float range = rangeOf(guns[k].get());
        if (range >= distance + kReachMargin) return k;
        if (range > rangeOf(guns[longest].get())) longest = k;
    }
    return longest;
}

bool Bot::press(Script_Main& main, const OpName& operation) {
    // The screen's own button when there is one, tapped as a player would, so that the tap is
    // input a recording of the session holds. A button not yet laid out, or covered, waits.
    bool onScreen = false;
    const auto* ui = world_.system<UiSystem>();
    for (const auto& b : buttons_) {
        if (!b || b->operation != operation.name()) continue;
        onScreen = true;
        const auto rect = ui && b->pressable() ? ui->screenRect(*b->object()) : std::nullopt;
        if (!rect) continue;
        const Vec2 centre(rect->x + rect->width / 2, rect->y + rect->height / 2);
        if (ui->hitTest(centre) != b->object()) continue;
        world_.input().tap(centre);
        return true;
    }
    if (onScreen) return false;
    const SceneObject* statics = main.object();
    return operation.call(statics ? statics->getByTypeName(operation.type()) : nullptr);
}

bool Bot::awaitXray(Script_Main& main) {
    if (main.X_ray_Node || !main.XrayMode || !main.XrayMode->activeInHierarchy()) return false;
    const Image* meter = main.XRay_Filler ? main.XRay_Filler->get<Image>() : nullptr;
    if (meter && meter->fillAmount() < kXrayReserve) return false;
    // After a shot the button's first press only clears its state; the next one turns the view on.
    press(main, contract::Script_Main::Xary_);
    return true;
}

std::int64_t Bot::damageSignal(const Script_Main& main) const {
    std::int64_t sum = main.IAmDead + main.Headshots + main.Brainshot + main.Heartshot + main.Lungshot;
    for (const Target& t : targets_) {
        if (t.health) sum += t.health->Health_;
        for (const auto& plate : t.plates)
            sum += usable(plate) ? 1 : 0;
    }
    return sum;
}

void Bot::countShots(const Script_Main& main) {
    std::int32_t shots = 0;
    for (const auto& gun : main.ActualGuns)
        if (gun)
            if (const KitGun* kit = gun->get<KitGun>()) shots += kit->shotsFired();
    const std::int64_t damage = damageSignal(main);
    const std::int32_t heads = main.Headshots;
    const std::int32_t organs = main.Brainshot + main.Heartshot + main.Lungshot;
    // Counted per shot: one shotgun blast of five bullets into a head is one head shot.
    if (shots > shotsSeen_) {
        lastShot_ = world_.time();
        tally_.shots += shots - shotsSeen_;
        if (damage != damageSeen_) ++tally_.hits;
        if (heads > headsSeen_) ++tally_.headShots;
        if (organs > organsSeen_) ++tally_.organShots;
    }
    shotsSeen_ = shots;
    damageSeen_ = damage;
    headsSeen_ = heads;
    organsSeen_ = organs;
}

void Bot::act() {
    Input& in = world_.input();
    Script_Main* main = Script_Main::Script_Main_Reference.get();
    if (!main) return;
    if (main != main_.get()) survey(*main);
    in.setHeld(TouchControls::FireButton, false);
    in.setHeld(TouchControls::Run, false);
    in.setAxis(TouchControls::Vertical, 0);
    if (tally_.finished) return;
    countShots(*main);
    if (main->LevelCmplt_Ui && main->LevelCmplt_Ui->activeSelf()) return finish(true);
    if (main->LevelEnd_ && main->LevelEnd_->activeSelf()) return finish(false);
    if (world_.time() > budget) return finish(false);

    if (!main->enabled()) {
        press(*main, contract::MissionObj_Script::Hunt);
        return;
    }
    watch();

    SceneObject* gun = gunInHand(*main);
    if (!gun) return;
    const auto* shot = gun->get<raycastfire>();
    KitGun* kit = gun->get<KitGun>();
    mask_ = shot ? static_cast<std::uint32_t>(shot->mask) : PhysicsWorld::allLayers;
    const Vec3 from = gun->position();

    // The live target that would end the level soonest; the current one unless another is much sooner.
    const Target* best = nullptr;
    float bestUrgency = 0;
    const Target* kept = nullptr;
    float keptUrgency = 0;
    float cover = kNoThreat; // seconds until anything could end the level
    for (const Target& t : targets_) {
        if (!alive(t)) continue;
        const float u = urgency(t) + glm::distance(t.body->position(), from) * 1e-3f;
        cover = std::min(cover, u);
        if (!best || u < bestUrgency) {
            best = &t;
            bestUrgency = u;
        }
        if (t.body == current_) {
            kept = &t;
            keptUrgency = u;
        }
    }
    if (kept && bestUrgency > keptUrgency * kKeepCurrent) best = kept;
    const bool roomToReload = kit && !kit->reloading && kit->ammo < kit->magazine;
    if (!best) {
        current_.reset();
        if (roomToReload) in.press(TouchControls::Reload);
        return;
    }
    if (best->body != current_)
        readyAt_ = world_.time() +
                   std::uniform_real_distribution<double>(fastestReaction, slowestReaction)(rng_);
    current_ = best->body;

    const bool waitForXray = awaitXray(*main);
    Aim aim;
    if (!aimAt(*best, from, main->X_ray_Node, aim)) return;
    const float distance = glm::distance(from, aim.point);

    // The gun that reaches; a change is given time to bring the new gun up.
    const std::size_t wanted = gunFor(*main, distance);
    const double now = world_.time();
    if (wanted != static_cast<std::size_t>(main->gunval) && now - lastSwitch_ > kSwitchPause &&
        now - lastShot_ > kShotSettle) {
        lastSwitch_ = now;
        press(*main, contract::Script_Main::Change_Gun_Fun);
        return;
    }

    const Vec3 forward = gun->forward();
    const Vec3 way = aim.point - from;
    const float step = turnRate * world_.clock().frameTime;
    const float yaw = std::clamp(wrap180(yawOf(way) - yawOf(forward)), -step, step);
    const float pitch = std::clamp(pitchOf(way) - pitchOf(forward), -step, step);
    in.addLook(Vec2(yaw, pitch));

    // Walk up to what is beyond reach or out of sight, unless it is coming anyway.
    const float range = rangeOf(gun);
    const bool inReach = distance + kReachMargin <= range;
    const DinoThreat threat = DinoThreat::of(*best->body);
    const bool coming = threat.atPlayer && best->closing > kStandingStill;
    if (!(inReach && aim.clear) && !(coming && inReach)) {
        in.setAxis(TouchControls::Vertical, 1);
        in.setHeld(TouchControls::Run, true);
    }

    bool firing = false;
    if (!waitForXray && inReach && aim.clear && now >= readyAt_) {
        auto* physics = world_.system<PhysicsWorld>();
        RaycastHit hit;
        if (physics && physics->raycast(from, forward, range, hit, mask_)) {
            const bool onAim = hit.collider == aim.collider;
            const bool onKill = hit.body == best->body && isKillZone(hit.tag(), main->X_ray_Node);
            const bool bodyAim = !isKillZone(aim.collider->object()->tag, main->X_ray_Node);
            firing = onAim || onKill || (bodyAim && hit.body == best->body);
        }
    }
    if (firing) {
        in.setHeld(TouchControls::FireButton, true);
        return;
    }
    // Reload while nothing can end the level before the magazine is full again.
    const bool lowOrIdle = kit && (kit->ammo * 2 <= kit->magazine || !(inReach && aim.clear));
    if (roomToReload && lowOrIdle && cover > kit->reloadTime + kReloadCover) in.press(TouchControls::Reload);
}

bool Bot::playLevel(PrefsStore& store, float dt, std::uint32_t seed, Tally& out, std::string* error) {
    World world;
    world.seed(seed);
    world.setPrefs(&store);
    if (!world.loadSceneNow(std::string(scenes::GamePlay), error)) return false;
    Bot bot(world, seed);
    // The bot gives up at the budget; a scene without a controller must not spin for ever either.
    while (!bot.finished() && world.time() <= budget) {
        bot.act();
        world.beginFrame(dt);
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
