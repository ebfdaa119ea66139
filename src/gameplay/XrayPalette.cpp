/*
 * Holds two fixed palettes, picks one by the stored setting and looks up organ colours by tag.
 */
#include "gameplay/XrayPalette.h"

#include "core/SceneNames.h"
#include "core/PrefsKeys.h"
#include "platform/PrefsStore.h"

namespace dh {

const XrayPalette& XrayPalette::safe() {
    // Values follow the member order brain, heart, lung. The one static instance gives XrayLook a
    // fixed address to compare and keeps the pointers from of() valid.
    static const XrayPalette p{{0.94f, 0.89f, 0.26f, 1}, {1.0f, 0.42f, 0.1f, 1}, {0.34f, 0.71f, 0.95f, 1}};
    return p;
}

const XrayPalette& XrayPalette::classic() {
    static const XrayPalette p{{1.0f, 0.62f, 0.78f, 1}, {0.86f, 0.06f, 0.08f, 1}, {0.98f, 0.36f, 0.42f, 1}};
    return p;
}

const XrayPalette& XrayPalette::chosen(const PrefsStore* store) {
    return store && store->getInt(keys::XrayPalette) == 1 ? classic() : safe();
}

const Colour* XrayPalette::of(std::string_view tag) const {
    if (tag == tags::Brain) return &brain;
    if (tag == tags::Heart) return &heart;
    if (tag == tags::Lung) return &lung;
    return nullptr;
}

} // namespace dh
