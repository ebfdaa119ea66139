/*
 * Runs a dinosaur's hit points, appearance and death. Each frame look applies the normal or X-ray
 * view, then hit points at or below 0 set off die once, and the bar is refreshed. The final steps
 * wait for the animator's Die state. die attaches DestroyDino, which counts the kill and removes
 * the object, while other dinosaur behaviours read Health_ from here to know when to stop.
 */
#include "dinos/Default_script.h"

#include <random>

#include "core/Contracts.h"
#include "dinos/ControllerView.h"
#include "dinos/DestroyDino.h"
#include "dinos/DinoMotion.h"
#include "dinos/MoveScriptDino.h"
#include "dinos/SceneFaults.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace dh {

DH_REGISTER(Default_script) {
    t.field("Special_parts", &Default_script::Special_parts)
        .field("BodyTexture", &Default_script::BodyTexture)
        .field("Xraytexture", &Default_script::Xraytexture)
        .field("Body_Main", &Default_script::Body_Main)
        .field("HealthBar_", &Default_script::HealthBar_)
        .field("Health_", &Default_script::Health_)
        .field("once", &Default_script::once)
        .field("Lev2", &Default_script::Lev2)
        .field("Lev6", &Default_script::Lev6)
        .field("i", &Default_script::i)
        .op("Level_2", &Default_script::Level_2)
        .op("Levelfail", &Default_script::Levelfail);
}

void Default_script::onStart() {
    SceneFaults::report(*this, fault());
    // Both ends are included, so i is 0, 1 or 2. With fewer than three parts, i could point past
    // the list and X-ray view would show no organ, which is why fault reports that.
    i = std::uniform_int_distribution<std::int32_t>(0, 2)(world().random());
    animator_ = animatorOf(*object());
    body_ = object()->get<RigidBody>();
}

void Default_script::onFrame() {
    look();
    // Tests for 0 or less because one hit may take the count below 0; once keeps the death from
    // starting again every frame.
    if (Health_ <= 0 && !once) die();
    Image* fill = HealthBar_ ? HealthBar_->get<Image>() : nullptr;
    // 2 hit points give a fill of 1.0 and 1 gives 0.5; the image itself holds anything beyond to
    // 0..1.
    if (fill) fill->setFillAmount(Health_ * 0.5f);
    // Asks the animator rather than once, so a fall started by something other than die gets the
    // same treatment.
    if (!inState(animator_.get(), "Die")) return;
    if (Lev6 && body_) {
        // Undoes the freeze that die applied, leaving only movement along Z locked, so the body
        // can drop and tumble. It has to come after die in the frame, or the freeze would win.
        body_->useGravity = true;
        body_->freezePositionX = body_->freezePositionY = false;
        body_->freezePositionZ = true;
        body_->freezeRotationX = body_->freezeRotationY = body_->freezeRotationZ = false;
    }
    if (HealthBar_ && HealthBar_->parent()) HealthBar_->parent()->setActive(false);
}

// In X-ray view only organ i is shown, drawn; otherwise every organ is there for hits but undrawn.
// Each part is set straight to where the look leaves it, so no organ blinks off and on in a frame.
void Default_script::look() {
    const bool xRay = ControllerView::xRayOn(world());
    // The count differs on the first frame with a filled list, so this also builds the cache
    // initially. After that, only a change in the number of parts rebuilds it.
    if (partRenderers_.size() != Special_parts.size()) cacheParts();
    for (std::size_t k = 0; k < Special_parts.size(); ++k) {
        SceneObject* part = Special_parts[k].get();
        if (!part) continue;
        // With i at 1, X-ray view leaves part 1 active and turns 0 and 2 off; normal view has all
        // of them active.
        part->setActive(!xRay || k == static_cast<std::size_t>(i));
        if (MeshRenderer* r = partRenderers_[k].get()) r->setEnabled(xRay);
    }
    // The renderer lookup is repeated only when Body_Main refers to a different object, while the
    // material below is set every frame.
    if (cachedBodyMain_ != Body_Main) {
        cachedBodyMain_ = Body_Main;
        bodyRenderer_ = Body_Main ? Body_Main->get<MeshRenderer>() : nullptr;
    }
    if (MeshRenderer* r = bodyRenderer_.get()) r->material = xRay ? Xraytexture : BodyTexture;
}

void Default_script::die() {
    once = true;
    // The drift writes the object's position itself instead of moving it through the body, so it
    // is turned off separately from the freeze below.
    if (auto* walk = object()->get<MoveScriptDino>()) walk->setEnabled(false);
    if (body_) body_->freezeAll();
    // A dinosaur already falling from a kill shot's bullet falls on instead of starting again.
    if (!inState(animator_.get(), "Die")) playState(animator_.get(), "Die");
    // A dinosaur already dying by a kill shot keeps its one DestroyDino and its one kill.
    if (!object()->get<DestroyDino>()) object()->add<DestroyDino>();
    if (Lev2) invokeLater("Level_2", 2);
}

void Default_script::cacheParts() {
    // Every slot starts as null, so a missing part keeps the indexes in step with Special_parts
    // and look has nothing to draw for it.
    partRenderers_.assign(Special_parts.size(), nullptr);
    for (std::size_t k = 0; k < Special_parts.size(); ++k)
        if (SceneObject* part = Special_parts[k].get())
            partRenderers_[k] = part->getInChildren<MeshRenderer>(true);
}

void Default_script::Level_2() {
    SceneObject* player = ControllerView::player(world());
    contract::playercontroller::PlayerInput_Val.set(contract::playercontroller::type.on(player), true);
}

void Default_script::Levelfail() {
    ControllerView::levelFail(world());
}

std::string Default_script::fault() const {
    if (Special_parts.size() < 3)
        return "only " + std::to_string(Special_parts.size()) + " Special_parts; the X-ray look needs three";
    return "";
}

} // namespace dh
