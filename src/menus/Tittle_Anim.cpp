/*
 * Starts the title's animator when it shows and leaves a delayed stopanim to switch it off.
 */
#include "menus/Tittle_Anim.h"

#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"

namespace dh {

namespace {
constexpr float kPlaySeconds = 6.0f;
}

void Tittle_Anim::onActivate() {
    // A stop still pending from an earlier showing would cut this one short.
    cancelInvokes();
    if (auto* animator = object()->get<Animator>()) {
        animator->setEnabled(true);
        animator->play("anim");
    }
    invokeLater("stopanim", kPlaySeconds);
}

void Tittle_Anim::stopanim() {
    if (auto* animator = object()->get<Animator>()) animator->setEnabled(false);
}

DH_REGISTER(Tittle_Anim) {
    t.op("stopanim", &Tittle_Anim::stopanim);
}

} // namespace dh
