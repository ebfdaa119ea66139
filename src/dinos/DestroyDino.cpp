/*
 * Does all its work in a single onStart pass: weeds out duplicates, schedules the removal, then
 * sound and kill.
 */
#include "dinos/DestroyDino.h"

#include "core/SceneNames.h"
#include "dinos/ControllerView.h"
#include "platform/audio/AudioSource.h"

namespace dh {

DH_REGISTER(DestroyDino) {}

void DestroyDino::onStart() {
    // The lookup gives the first one attached, so a duplicate removes only itself, before it can
    // count another kill.
    if (object()->get<DestroyDino>() != this) {
        world().destroy(this);
        return;
    }
    world().destroy(object(), 2);
    SceneObject* dead = world().findWithTag(tags::Dead);
    if (auto* sound = dead ? dead->get<AudioSource>() : nullptr) sound->play();
    ControllerView::addKill(world());
}

} // namespace dh
