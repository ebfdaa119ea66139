/*
 * Repeats one shot method on a timer while the gun is active. onActivate picks the method by flag
 * and schedules it by name; each Fire_ method calls fireAgain with its kind and its own name,
 * which shoots and schedules the next round. Deactivation cancels the pending call.
 */
#include "gameplay/Test_UiShoot.h"

#include "platform/SceneObject.h"
#include "platform/kits/weapons/KitGun.h"

namespace dh {

namespace {
constexpr float kInterval = 0.4f;
}

void Test_UiShoot::onActivate() {
    // Without this a second activation could leave two chains running and double the rate.
    cancelInvokes();
    // The first flag in this order wins when the scene sets several.
    const char* op = Shotgun2   ? "Fire_1"
                     : Sniper_  ? "Fire_2"
                     : Thumper_ ? "Fire_3"
                     : MiniGun_ ? "Fire_4"
                     : Slugger_ ? "Fire_5"
                                : "Fire_";
    invokeLater(op, kInterval);
}

void Test_UiShoot::onDeactivate() {
    cancelInvokes();
}

void Test_UiShoot::Fire_() {
    fireAgain(GunKind::Generic, "Fire_");
}
void Test_UiShoot::Fire_1() {
    fireAgain(GunKind::Shotgun, "Fire_1");
}
void Test_UiShoot::Fire_2() {
    fireAgain(GunKind::Sniper, "Fire_2");
}
void Test_UiShoot::Fire_3() {
    fireAgain(GunKind::Thumper, "Fire_3");
}
void Test_UiShoot::Fire_4() {
    fireAgain(GunKind::MiniGun, "Fire_4");
}
void Test_UiShoot::Fire_5() {
    fireAgain(GunKind::Slugger, "Fire_5");
}

void Test_UiShoot::fireAgain(GunKind kind, const char* op) {
    // Returning here schedules nothing, so the chain ends until the next activation.
    if (!object()->root()->activeSelf()) return;
    // A missing kit behaviour skips the shot but keeps the timer going.
    if (auto* gun = dynamic_cast<KitGun*>(object()->getByTypeName(gunKindName(kind)))) gun->fire();
    invokeLater(op, kInterval);
}

// The op names must match the strings passed to invokeLater.
DH_REGISTER(Test_UiShoot) {
    t.field("Shotgun2", &Test_UiShoot::Shotgun2)
        .field("Sniper_", &Test_UiShoot::Sniper_)
        .field("Thumper_", &Test_UiShoot::Thumper_)
        .field("MiniGun_", &Test_UiShoot::MiniGun_)
        .field("Slugger_", &Test_UiShoot::Slugger_)
        .op("Fire_", &Test_UiShoot::Fire_)
        .op("Fire_1", &Test_UiShoot::Fire_1)
        .op("Fire_2", &Test_UiShoot::Fire_2)
        .op("Fire_3", &Test_UiShoot::Fire_3)
        .op("Fire_4", &Test_UiShoot::Fire_4)
        .op("Fire_5", &Test_UiShoot::Fire_5);
}

} // namespace dh
