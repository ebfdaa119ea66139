/*
 * Carries out the steps that level behaviours share, acting on the scene through the Script_Main
 * that sits on the level's own object. The controller and the kill label are looked up on first
 * use and then kept, so that calls made every frame stay cheap. Steps that act on a missing object
 * or component do nothing instead of failing. Delayed steps are queued by name on the owning level
 * behaviour, which has to offer those operations.
 */
#include "levels/LevelFrame.h"

#include <string>

#include "core/SceneNames.h"
#include "gameplay/Script_Main.h"
#include "gameplay/playercontroller.h"
#include "platform/Registry.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/kits/weapons/CameraRotation.h"
#include "platform/kits/weapons/PlayerRotation.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {

// The camera is expected as the first child of the player's first child; the result is null when
// either level has no children.
SceneObject* playerCamera(SceneObject* player) {
    if (!player || player->childCount() == 0) return nullptr;
    SceneObject* first = player->child(0);
    return first->childCount() == 0 ? nullptr : first->child(0);
}

template <class T> void enableOn(SceneObject* o, bool on) {
    if (!o) return;
    if (T* t = o->get<T>()) t->setEnabled(on);
}

} // namespace

Script_Main* LevelFrame::controller() {
    // While main_ is null the search is repeated on each call, so one that finds nothing does not
    // settle the answer.
    if (!main_ && level_.object()) main_ = level_.object()->get<Script_Main>();
    return main_.get();
}

void LevelFrame::place(Environment environment, std::size_t placeIndex) {
    Script_Main* main = controller();
    if (!main) return;
    switch (environment) {
    case Environment::Grass:
        activate(main->GrassEnvi);
        break;
    case Environment::Snow:
        activate(main->SnowEnvi);
        break;
    case Environment::Desert:
        activate(main->DesertEnvi);
        break;
    }
    SceneObject* player = main->Player_ref.get();
    if (!player) return;
    // Without a marker at this index the player stays where it is, but the look controls are still
    // switched on.
    if (SceneObject* marker = entry(main->Places, placeIndex).get()) {
        player->setPosition(marker->position());
        player->setRotation(marker->rotation());
    }
    enableOn<PlayerRotation>(player, true);
    enableOn<CameraRotation>(playerCamera(player), true);
}

void LevelFrame::activate(const Ref<SceneObject>& o) {
    if (o) o->setActive(true);
}

void LevelFrame::activate(const std::vector<Ref<SceneObject>>& list, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last; ++i)
        activate(entry(list, i));
}

void LevelFrame::deactivate(const Ref<SceneObject>& o) {
    if (o) o->setActive(false);
}

bool LevelFrame::allGone(const std::vector<Ref<SceneObject>>& list, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last; ++i)
        if (!gone(entry(list, i))) return false;
    return true;
}

Ref<SceneObject> LevelFrame::entry(const std::vector<Ref<SceneObject>>& list, std::size_t i) {
    // Past the end the result is an empty reference, which activate skips and allGone counts as
    // gone: with two entries, testing 0 to 2 depends on the first two alone.
    return i < list.size() ? list[i] : Ref<SceneObject>();
}

void LevelFrame::lookControls(const Ref<SceneObject>& camera1, const Ref<SceneObject>& camera2, bool on) {
    enableOn<PlayerRotation>(camera1.get(), on);
    enableOn<CameraRotation>(camera2.get(), on);
}

void LevelFrame::guided(const Ref<SceneObject>& camera1, const Ref<SceneObject>& camera2,
                        const Guide& guide) {
    // Look controls go off first, so that neither behaviour turns the player away from the heading
    // set below.
    lookControls(camera1, camera2, false);
    if (camera1) camera1->setEulerAngles(Vec3(0.0f, guide.yaw, 0.0f));
    if (camera2) {
        if (guide.reset == CameraReset::LocalZero)
            camera2->setLocalEulerAngles(Vec3(0.0f));
        else
            camera2->setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    walk(guide.myTime);
    // Queued even when walk found no player, so the stage still moves on.
    level_.invokeLater(guide.operation, guide.delay);
}

void LevelFrame::walk(std::optional<float> myTime) {
    Script_Main* main = controller();
    SceneObject* player = main ? main->Player_ref.get() : nullptr;
    auto* walker = player ? player->get<playercontroller>() : nullptr;
    if (!walker) return;
    if (myTime) walker->MyTime = *myTime;
    walker->PlayerInput_Val = true;
}

void LevelFrame::killLabel(std::int32_t total) {
    if (!label_) {
        Script_Main* main = controller();
        if (!main || !main->Ui_dinoCount) return;
        label_ = main->Ui_dinoCount->get<TextLabel>();
        if (!label_) return;
    }
    // The count comes from the shared Script_Main_Reference, not from controller(), which supplies
    // the label; without that reference the label shows 0 kills.
    const Script_Main* counter = Script_Main::Script_Main_Reference.get();
    const std::int32_t kills = counter ? counter->IAmDead : 0;
    label_->text = std::to_string(kills) + "/" + std::to_string(total);
}

void LevelFrame::complete(float delay) {
    // Queued before the controller test, so the level still reaches Reload when its object has no
    // Script_Main.
    level_.invokeLater("Reload", delay);
    Script_Main* main = controller();
    if (!main) return;
    deactivate(main->pausebtn);
    main->GunReload(main->gunval);
}

void LevelFrame::reload() {
    SceneObject* statics = level_.world().findWithTag(tags::Static);
    if (Script_Main* main = statics ? statics->get<Script_Main>() : nullptr) main->Levelcmp_UI();
}

void LevelFrame::play(const Ref<SceneObject>& o, std::string_view state) {
    if (!o) return;
    if (Animator* animator = o->getInChildren<Animator>(true)) animator->play(state);
}

} // namespace dh
