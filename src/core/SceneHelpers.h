#pragma once
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

class World;

// Small steps every screen of the game takes; each is a silent no-op on a missing object.

inline void setActive(const Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.get()) p->setActive(active);
}

// The text of the label on the object.
void setLabel(const Ref<SceneObject>& o, const std::string& text);
// Adds to the fill amount of the image on the object (kept in 0..1 by the image).
void addFill(SceneObject* o, float amount);
// Plays once the audio source on the first active object with the tag.
void playSoundOnTag(World& world, std::string_view tag);
// The click of a button: the "Btn" object's sound, only while "sound" reads 0 (sound on).
void click(World& world);
// Asks the ad manager on the object tagged "ads" for an interstitial, when there is one.
void showInterstitial(World& world);

} // namespace dh
