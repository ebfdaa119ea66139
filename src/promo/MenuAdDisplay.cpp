#include "promo/MenuAdDisplay.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Texture.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/web/WebClient.h"
#include "promo/OrbReadXML.h"

namespace dh {

// Each part's look is its image and its glyph. Hidden, its button goes too: an unseen panel must not
// take the taps meant for the menu under it.
void MenuAdDisplay::showPictures(bool shown) {
    // The close button and background are optional: an unset reference is skipped, as is a part
    // lacking one of the three components.
    for (SceneObject* o : {object(), closebutton.get(), bg.get()}) {
        if (!o) continue;
        if (Image* image = o->get<Image>()) image->setEnabled(shown);
        if (TextLabel* glyph = o->get<TextLabel>()) glyph->setEnabled(shown);
        if (Button* button = o->get<Button>()) button->setEnabled(shown);
    }
    showCardIfBare();
}

// Works from the panel's state alone, so it can be called at any time. With a download that ends
// after 5 s, the card comes up at 2 s and goes at 5 s; with one that ends after 1 s, the panel is
// still hidden then and already has its picture at 2 s, so the card never shows.
void MenuAdDisplay::showCardIfBare() {
    const Image* panel = object()->get<Image>();
    if (card) card->setActive(panel && panel->enabled() && !panel->overridePicture());
}

void MenuAdDisplay::onCreate() {
    // An empty config value keeps what the component's own field holds. Both are read once, here,
    // before the download below uses textureurl.
    if (!OrbReadXML::Menuadlink.empty()) gameurl = OrbReadXML::Menuadlink;
    if (!OrbReadXML::MenuAdTextureurl.empty()) textureurl = OrbReadXML::MenuAdTextureurl;
    Log::line("gameurl" + gameurl);
    Log::line("textureurl" + textureurl);
    showPictures(false);
    call("SoFast");
}

void MenuAdDisplay::onStart() {
    invokeLater("enableimage", 2.0f);
}

void MenuAdDisplay::StartSoFast() {
    startRoutine(SoFast());
}

Routine MenuAdDisplay::SoFast() {
    DownloadWait picture{world().system<WebClient>()->getPicture(textureurl)};
    co_await picture;
    Image* panel = object()->get<Image>();
    if (!panel) co_return;
    // A failed download with no img sets no picture, which leaves the panel to the card.
    if (picture.download->ok())
        panel->setOverridePicture(picture.download->picture());
    else if (!img.empty())
        panel->setOverridePicture(Texture::fromAsset(img));
    showCardIfBare();
}

void MenuAdDisplay::enableimage() {
    showPictures(true);
}

// The panel's Button (the pointer press on it) calls this too.
void MenuAdDisplay::urlredirect() {
    if (auto* opener = world().system<UrlOpener>()) opener->open(gameurl);
}

void MenuAdDisplay::MenuAdclose() {
    if (Menuads) Menuads->setActive(false);
}

DH_REGISTER(MenuAdDisplay) {
    t.field("textureurl", &MenuAdDisplay::textureurl)
        .field("gameurl", &MenuAdDisplay::gameurl)
        .field("img", &MenuAdDisplay::img)
        .field("Menuads", &MenuAdDisplay::Menuads)
        .field("closebutton", &MenuAdDisplay::closebutton)
        .field("bg", &MenuAdDisplay::bg)
        .field("card", &MenuAdDisplay::card)
        .op("SoFast", &MenuAdDisplay::StartSoFast)
        .op("enableimage", &MenuAdDisplay::enableimage)
        .op("urlredirect", &MenuAdDisplay::urlredirect)
        .op("MenuAdclose", &MenuAdDisplay::MenuAdclose);
}

} // namespace dh
