/*
 * Turns one gun shot into rays, damage, effects and level events. fire casts every ray through
 * firebullet, which sends dinosaur hits to killShot or bodyHit, and only then lets runLevelHooks
 * act on the level scripts. That order matters because the hooks clear the X-ray flag that
 * firebullet reads. Level scripts and dinosaur parts are reached through contracts, so their
 * headers are not needed here. Separately, onFrame casts its own ray to label the part under the
 * aim.
 */
#include "gameplay/raycastfire.h"

#include <cmath>
#include <random>

#include "core/Contracts.h"
#include "core/SceneNames.h"
#include "gameplay/Bullet_Script.h"
#include "gameplay/KillCam.h"
#include "gameplay/Script_Main.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {

// Length of the labelling ray in onFrame; it is independent of range, which limits the shots.
constexpr float kAimRange = 200;

void show(const Ref<SceneObject>& o) {
    if (o) o->setActive(true);
}

// Gives null both when there is no tagged object and when it carries no Script_Main, so callers
// must check the result.
Script_Main* controllerOn(SceneObject* statics) {
    return statics ? statics->get<Script_Main>() : nullptr;
}

void enableAttack(const Ref<SceneObject>& dino) {
    contract::Attack_Default::type.enable(dino.get(), true);
}

// An index past the end yields an empty reference instead of an invalid read: with six entries,
// index 6 comes back empty.
Ref<SceneObject> entry(const std::vector<Ref<SceneObject>>& list, std::size_t i) {
    return i < list.size() ? list[i] : Ref<SceneObject>();
}

} // namespace

// All rays of a shot see the same X-ray state, because the hooks that end it run after the loop.
// With a projectilecount of 0 no ray is cast, but the hooks still run.
void raycastfire::fire() {
    for (std::int32_t i = 0; i < projectilecount; ++i)
        firebullet();
    runLevelHooks();
}

void raycastfire::runLevelHooks() {
    SceneObject* statics = world().findWithTag(tags::Static);
    // The flag belongs to this gun, so it limits the call to once per gun, not once per level.
    if (Level3) {
        contract::Level3_Script::AttackBoth.call(contract::Level3_Script::type.on(statics));
        Level3 = false;
    }
    namespace lev10 = contract::Lev10_Script;
    Component* level10 = lev10::type.on(statics);
    // The else keeps the two attacks on separate shots: if Level10 and can_Attack are both set,
    // the first shot calls Attck_first and the next one Attck_first2.
    if (Level10) {
        lev10::Attck_first.call(level10);
        Level10 = false;
    } else if (!Ui_ && lev10::can_Attack.get(level10)) {
        // Cleared before the call, and on the level script rather than the gun, so a later shot
        // from another gun does not start the same attack again.
        lev10::can_Attack.set(level10, false);
        lev10::Attck_first2.call(level10);
    }
    if (Lev11) {
        contract::Lev11_Script::Go_Dinos.call(contract::Lev11_Script::type.on(statics));
        Lev11 = false;
    }
    if (!Ui_)
        if (Script_Main* controller = controllerOn(statics)) controller->X_ray_Node = false;
    if (Lev14) {
        Lev14 = false;
        enableAttack(contract::Lev_14_script::Dino3.get(contract::Lev_14_script::type.on(statics)));
    }
    if (Lev15) {
        Lev15 = false;
        namespace lev15 = contract::Lev_15_Script;
        Component* level15 = lev15::type.on(statics);
        enableAttack(lev15::Dino4.get(level15));
        enableAttack(lev15::Dino5.get(level15));
    }
    namespace lev16 = contract::Lev_16script;
    Component* level16 = lev16::type.on(statics);
    // The flag is used up only once the level reports Second_Type, so earlier shots leave this
    // hook armed.
    if (Lev16 && lev16::Second_Type.get(level16)) {
        Lev16 = false;
        // Redirects a charge already on the dinosaur by replacing its goal; it neither adds nor
        // enables one.
        auto target = [&](const FieldName<Ref<SceneObject>>& dino, const Ref<SceneObject>& goal) {
            Component* charge = contract::Attack_Default::type.on(dino.get(level16).get());
            contract::Attack_Default::Gob_player.set(charge, goal);
        };
        target(lev16::Dino4, lev16::Ref_pos.get(level16));
        Script_Main* controller = controllerOn(statics);
        // Without a controller the goal for Dino5 and Dino6 is an empty reference.
        const Ref<SceneObject> player = controller ? controller->Player_ref : Ref<SceneObject>();
        target(lev16::Dino5, player);
        target(lev16::Dino6, player);
    }
    namespace lev20 = contract::Lev_20script;
    Component* level20 = lev20::type.on(statics);
    // Armed in the same way as level 16: shots before attack is set do not consume the flag.
    // Indices 5 and 6 are the sixth and seventh dinosaurs.
    if (Lev20 && lev20::attack.get(level20)) {
        Lev20 = false;
        const std::vector<Ref<SceneObject>> dinos = lev20::Dinos_.get(level20);
        enableAttack(entry(dinos, 5));
        enableAttack(entry(dinos, 6));
    }
}

// Tilts the forward vector by a random amount up and sideways, each within plus or minus the size
// of inaccuracy. With inaccuracy 0.1 and draws of 0.5 and -1, the result is forward + 0.05 up -
// 0.1 right. It is not normalised, and every call takes two new draws, so the label ray and a shot
// can differ.
Vec3 raycastfire::aimDirection() {
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    const float reach = std::abs(inaccuracy);
    const float r1 = spread(world().random()) * reach;
    const float r2 = spread(world().random()) * reach;
    return object()->forward() + r1 * object()->up() + r2 * object()->right();
}

void raycastfire::firebullet() {
    const Vec3 direction = aimDirection();
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    RaycastHit hit;
    // A miss ends here, without a trace line or damage. The cast turns a mask of -1 into all 32
    // bits set, which selects every layer.
    if (!physics ||
        !physics->raycast(object()->position(), direction, range, hit, static_cast<std::uint32_t>(mask)))
        return;
    SceneObject* body = hit.body.get();
    // Sent for whatever has a rigid body, dinosaur or not; the health points of a dinosaur are
    // lowered separately in bodyHit.
    if (hit.rigidBody) world().sendMessageUpwards(body, "Damage", damage);

    if (!lineprefab.empty())
        if (SceneObject* trace =
                world().instantiate(lineprefab.name, nullptr, object()->position(), object()->rotation()))
            if (auto* line = trace->getInChildren<LineRenderer>(true)) {
                // The ray starts at this object, but the visible line starts at the muzzle when
                // one is set; both end at the hit point.
                const Vec3 from = currentmuzzle ? currentmuzzle->position() : object()->position();
                line->points = {from, hit.point};
            }

    if (!body || body->tag != tags::Dino) return;
    Script_Main* controller = Script_Main::Script_Main_Reference.get();
    // A missing controller counts as X-ray off.
    const bool xrayOn = controller && controller->X_ray_Node;
    const std::string zone = hit.tag();
    const bool vital = zone == tags::Head || zone == tags::Brain || zone == tags::Heart || zone == tags::Lung;
    // With X-ray on, head, brain, heart and lung all kill; with it off, only the head does. A lung
    // hit without X-ray therefore falls through to bodyHit.
    if (xrayOn && vital) {
        killShot(hit, true, zone);
    } else if (!xrayOn && zone == tags::Head) {
        killShot(hit, false, zone);
    } else {
        bodyHit(hit);
        if (!xrayOn && zone == tags::TRex) world().destroy(hit.object());
    }
}

// Expects a non-null dinosaur body, which firebullet has checked. It starts the bullet, hides the
// health bar, halts the dinosaur and counts the zone.
void raycastfire::killShot(const RaycastHit& hit, bool xrayOn, const std::string& zone) {
    SceneObject* body = hit.body.get();
    // Made where the gun's bullet place is, not under it: a gun put away later in this frame (a GUN
    // tap is handled after the guns fire) would take the unstarted bullet and its camera with it.
    const SceneObject* place = GunInst_place.get();
    if (!Bullet_.empty())
        if (SceneObject* bullet =
                place ? world().instantiate(Bullet_.name, nullptr, place->position(), place->rotation())
                      : world().instantiate(Bullet_.name, nullptr)) {
            if (auto* script = bullet->get<Bullet_Script>()) {
                // The target is handed over right after the spawn, before the bullet starts.
                script->Endpos = hit.point;
                script->Dinosaur_ = body;
            }
            if (auto* cam = bullet->getInChildren<KillCam>(true)) cam->zone = zone;
        }
    SceneObject* bar =
        contract::Default_script::HealthBar_.get(contract::Default_script::type.on(body)).get();
    // Hides the parent, so everything grouped with the bar disappears along with it.
    if (bar && bar->parent()) bar->parent()->setActive(false);
    if (!xrayOn) show(headshot);
    // Endpos is a fixed point, so a dinosaur that kept walking would move away from where the
    // bullet is headed.
    contract::MoveScriptDino::type.enable(body, false);
    Script_Main* controller = Script_Main::Script_Main_Reference.get();
    if (!controller) return;
    // At most one counter rises per ray; outside X-ray it can only be Headshots.
    if (zone == tags::Head)
        controller->Headshots += 1;
    else if (zone == tags::Brain)
        controller->Brainshot += 1;
    else if (zone == tags::Heart)
        controller->Heartshot += 1;
    else if (zone == tags::Lung)
        controller->Lungshot += 1;
}

void raycastfire::bodyHit(const RaycastHit& hit) {
    Component* health = contract::Default_script::type.on(hit.body.get());
    // Takes exactly one point per ray, whatever damage is set to. The pointer leads into the
    // component itself and is null when there is no such health field to change.
    if (std::int32_t* points = contract::Default_script::Health_.in(health)) *points -= 1;
    // The scalar part comes first, so 1, 0, 0, 0 means no rotation.
    const Quat unrotated{1.0f, 0.0f, 0.0f, 0.0f};
    if (!Blood1.empty()) world().instantiate(Blood1.name, nullptr, hit.point, unrotated);
    if (!Blood2.empty()) world().instantiate(Blood2.name, nullptr, hit.point, unrotated);
    show(Bodyshot);
}

void raycastfire::onFrame() {
    const Vec3 direction = aimDirection();
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    RaycastHit hit;
    // No mask is passed, so the gun's own layer mask does not limit what gets labelled.
    if (!physics || !physics->raycast(object()->position(), direction, kAimRange, hit)) return;
    auto* label = _DinoPart ? _DinoPart->get<TextLabel>() : nullptr;
    if (!label) return;
    // Hitting anything other than a dinosaur clears the label.
    label->text = hit.body && hit.body->tag == tags::Dino ? hit.tag() : std::string();
}

// The strings are the names used for lookups, so renaming a member does not rename its entry.
// Calling firebullet by name casts one ray without running the level hooks.
DH_REGISTER(raycastfire) {
    t.field("force", &raycastfire::force)
        .field("damage", &raycastfire::damage)
        .field("range", &raycastfire::range)
        .field("mask", &raycastfire::mask)
        .field("projectilecount", &raycastfire::projectilecount)
        .field("inaccuracy", &raycastfire::inaccuracy)
        .field("lineprefab", &raycastfire::lineprefab)
        .field("currentmuzzle", &raycastfire::currentmuzzle)
        .field("impactnormal", &raycastfire::impactnormal)
        .field("impactconcrete", &raycastfire::impactconcrete)
        .field("impactwood", &raycastfire::impactwood)
        .field("impactblood", &raycastfire::impactblood)
        .field("impactwater", &raycastfire::impactwater)
        .field("impactmetal", &raycastfire::impactmetal)
        .field("impactglass", &raycastfire::impactglass)
        .field("impactmelee", &raycastfire::impactmelee)
        .field("impactnodecal", &raycastfire::impactnodecal)
        .field("_DinoPart", &raycastfire::_DinoPart)
        .field("Bullet_", &raycastfire::Bullet_)
        .field("GunInst_place", &raycastfire::GunInst_place)
        .field("Blood1", &raycastfire::Blood1)
        .field("Blood2", &raycastfire::Blood2)
        .field("Ui_", &raycastfire::Ui_)
        .field("Bodyshot", &raycastfire::Bodyshot)
        .field("headshot", &raycastfire::headshot)
        .field("heartshot", &raycastfire::heartshot)
        .field("lungshot", &raycastfire::lungshot)
        .field("brainshot", &raycastfire::brainshot)
        .field("Level3", &raycastfire::Level3)
        .field("Level10", &raycastfire::Level10)
        .field("Lev11", &raycastfire::Lev11)
        .field("Lev14", &raycastfire::Lev14)
        .field("Lev15", &raycastfire::Lev15)
        .field("Lev16", &raycastfire::Lev16)
        .field("Lev20", &raycastfire::Lev20)
        .op("fire", &raycastfire::fire)
        .op("firebullet", &raycastfire::firebullet);
}

} // namespace dh
