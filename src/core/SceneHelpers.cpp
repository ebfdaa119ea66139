/*
 * Small scene actions that look up their object and component afresh on every call. click builds
 * on playSoundOnTag and adds a check of the sound preference.
 */
#include "core/SceneHelpers.h"

#include "core/Contracts.h"
#include "core/PrefsKeys.h"
#include "core/SceneNames.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace dh {

void setLabel(const Ref<SceneObject>& o, const std::string& text) {
    if (SceneObject* p = o.get())
        if (auto* label = p->get<TextLabel>()) label->text = text;
}

void addFill(SceneObject* o, float amount) {
    if (!o) return;
    if (auto* image = o->get<Image>()) image->setFillAmount(image->fillAmount() + amount);
}

void playSoundOnTag(World& world, std::string_view tag) {
    if (SceneObject* o = world.findWithTag(tag))
        if (auto* source = o->get<AudioSource>()) source->playOneShot();
}

void click(World& world) {
    // A world without a preference store counts as sound on; only a store that reads nonzero here
    // mutes the click.
    if (world.prefs() && world.prefs()->getInt(keys::sound) != 0) return;
    playSoundOnTag(world, tags::Btn);
}

void showInterstitial(World& world) {
    if (SceneObject* ads = world.findWithTag(tags::Ads))
        contract::AdsScript::ShowInterstitial.call(contract::AdsScript::type.on(ads));
}

} // namespace dh
