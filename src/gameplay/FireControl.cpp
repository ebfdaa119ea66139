/*
 * Turns the held state of the fire button into the enabled state of one gun's driver. Each frame
 * works out which driver should run, if any, and drive acts only on a change, switching the old
 * one off before the new one on.
 */
#include "gameplay/FireControl.h"

#include "gameplay/Script_Main.h"
#include "gameplay/Test_UiShoot.h"
#include "platform/World.h"
#include "platform/kits/controls/TouchControls.h"

namespace dh {

namespace {

// Null for an index outside Guns_, an empty slot or an inactive gun, which drive takes as a stop.
Test_UiShoot* driverInHand() {
    Script_Main* controller = Script_Main::Script_Main_Reference.get();
    if (!controller || controller->gunval < 0 ||
        static_cast<std::size_t>(controller->gunval) >= controller->Guns_.size())
        return nullptr;
    SceneObject* gun = controller->Guns_[static_cast<std::size_t>(controller->gunval)].get();
    return gun && gun->activeInHierarchy() ? gun->get<Test_UiShoot>() : nullptr;
}

} // namespace

void FireControl::onFrame() {
    drive(world().input().held(TouchControls::FireControl) ? driverInHand() : nullptr);
}

void FireControl::onDeactivate() {
    drive(nullptr);
}

void FireControl::drive(Test_UiShoot* driver) {
    if (driver == driving_.get()) return;
    if (Test_UiShoot* old = driving_.get()) old->setEnabled(false);
    driving_ = driver;
    if (driver) driver->setEnabled(true);
}

DH_REGISTER(FireControl) {}

} // namespace dh
