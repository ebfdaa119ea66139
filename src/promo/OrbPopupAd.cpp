/*
 * Puts pictures on the six icons of a promo popup when it starts, then on later frames turns a
 * touch into a ray hit and opens the link of the icon that was hit. Both steps walk a small table
 * that pairs an icon with its picture or its link. The pictures are read once, from onStart, so
 * they have to be in place by then; a picture set later shows only after another SetPositions
 * call.
 */
#include "promo/OrbPopupAd.h"

#include <array>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UiSystem.h"
#include "promo/TouchRay.h"

namespace dh {

// Moves no icon: it works out width and height from the camera and dresses the icons. With a
// camera size of 5 and a 1280x720 screen, height is 10 and width about 17.8; a screen height of 0
// gives a square instead of a division by zero.
void OrbPopupAd::SetPositions() {
    if (!PopupCamera) return;
    const auto* ui = world().system<UiSystem>();
    const Vec2 screen = ui ? ui->screenSize() : Vec2(1280.0f, 720.0f);
    height = 2.0f * PopupCamera->size;
    width = screen.y > 0 ? screen.x / screen.y * height : height;
    const std::array<std::pair<SceneObject*, const std::shared_ptr<const Texture>*>, 6> icons = {{
        {LeftIcon.get(), &LeftIconTexture},
        {RightIcon.get(), &RightIconTexture},
        {MoreGames.get(), &MoreGamesIconTexture},
        {LeftICon1.get(), &LeftIcon1Texture},
        {RightICon1.get(), &RightIcon1Texture},
        {MoreGames1.get(), &MoreGamesIcon1Texture},
    }};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const auto& [icon, picture] = icons[i];
        // An icon without a picture keeps its template look, and the log line below may then read
        // the size.
        if (!*picture) continue;
        // True for the last table entry only, so the order of the table decides which picture is
        // logged.
        if (i + 1 == icons.size())
            Log::line("MoreGamesIcon1Texture picture " + std::to_string((*picture)->width()) + "x" +
                      std::to_string((*picture)->height()));
        // The picture replaces the template's own look, tint included.
        if (MeshRenderer* r = icon ? icon->get<MeshRenderer>() : nullptr) {
            r->material.picture = *picture;
            r->material.colour = Colour{1, 1, 1, 1};
        }
    }
}

void OrbPopupAd::onStart() {
    SetPositions();
}

void OrbPopupAd::onFrame() {
    if (!castTouchRay(world(), PopupCamera.get(), ray, hit, touchPosition)) return;
    // A ray hit alone opens nothing; the press is needed too.
    if (!world().input().primaryDown()) return;
    SceneObject* touched = hit.object();
    if (!touched) return;
    // A tap on the popup is the popup's alone: the menu's buttons under it stay unpressed.
    if (touched == object() || touched->isDescendantOf(object())) world().input().takeTouch(world().input().touch(0).id);
    const std::array<std::pair<SceneObject*, const std::string*>, 6> links = {{
        {LeftIcon.get(), &LeftURL},
        {RightIcon.get(), &RightURL},
        {MoreGames.get(), &thirdURL},
        {RightICon1.get(), &Right1URL},
        {MoreGames1.get(), &third1URL},
        {LeftICon1.get(), &Left1URL},
    }};
    for (const auto& [icon, link] : links) {
        // Only the icon object itself counts, not a child of it. If one object fills two slots,
        // the earlier entry in the table wins.
        if (icon != touched) continue;
        if (auto* opener = world().system<UrlOpener>()) opener->open(*link);
        Log::line("URL : " + *link);
        return;
    }
}

// The picture fields go through the codec of PictureField.h, so a scene can give them null only.
DH_REGISTER(OrbPopupAd) {
    t.field("PopupCamera", &OrbPopupAd::PopupCamera)
        .field("LeftIcon", &OrbPopupAd::LeftIcon)
        .field("RightIcon", &OrbPopupAd::RightIcon)
        .field("MoreGames", &OrbPopupAd::MoreGames)
        .field("LeftICon1", &OrbPopupAd::LeftICon1)
        .field("RightICon1", &OrbPopupAd::RightICon1)
        .field("MoreGames1", &OrbPopupAd::MoreGames1)
        .field("LeftURL", &OrbPopupAd::LeftURL)
        .field("RightURL", &OrbPopupAd::RightURL)
        .field("thirdURL", &OrbPopupAd::thirdURL)
        .field("Left1URL", &OrbPopupAd::Left1URL)
        .field("Right1URL", &OrbPopupAd::Right1URL)
        .field("third1URL", &OrbPopupAd::third1URL)
        .field("PublisherName", &OrbPopupAd::PublisherName)
        .field("LeftIconTexture", &OrbPopupAd::LeftIconTexture)
        .field("RightIconTexture", &OrbPopupAd::RightIconTexture)
        .field("MoreGamesIconTexture", &OrbPopupAd::MoreGamesIconTexture)
        .field("LeftIcon1Texture", &OrbPopupAd::LeftIcon1Texture)
        .field("RightIcon1Texture", &OrbPopupAd::RightIcon1Texture)
        .field("MoreGamesIcon1Texture", &OrbPopupAd::MoreGamesIcon1Texture)
        .field("touchPosition", &OrbPopupAd::touchPosition)
        .field("height", &OrbPopupAd::height)
        .field("width", &OrbPopupAd::width);
}

} // namespace dh
