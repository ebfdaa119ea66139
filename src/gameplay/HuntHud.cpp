/*
 * Tracks and draws the hunt's marks in two passes. onFrame does the timing and measuring: it notes
 * when the hit marker came up and compares each dinosaur's distance with the one from the frame
 * before. onDrawGui reads that state together with the controller, the player and the gun in hand,
 * and draws; without a gun kit in hand only the walk caption can appear. Most sizes scale with u,
 * which is 1 when the shorter screen side is 720.
 */
#include "gameplay/HuntHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Contracts.h"
#include "core/SceneNames.h"
#include "gameplay/Script_Main.h"
#include "gameplay/XrayPalette.h"
#include "gameplay/playercontroller.h"
#include "gameplay/raycastfire.h"
#include "platform/World.h"
#include "platform/kits/weapons/KitGun.h"
#include "platform/kits/weapons/Sniper.h"
#include "platform/render/Camera.h"
#include "platform/render/Gui.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {

constexpr Colour kInk{1, 1, 1, 0.95f};
constexpr Colour kEdge{0, 0, 0, 0.6f};
constexpr Colour kBacking{0.06f, 0.07f, 0.08f, 0.72f};
constexpr Colour kDanger{0.9f, 0.12f, 0.08f, 0.9f};

// Checks the index before use, as gunval can be negative or past the end of Guns_; an inactive gun
// counts as none.
SceneObject* gunInHand(const Script_Main& c) {
    if (c.gunval < 0 || static_cast<std::size_t>(c.gunval) >= c.Guns_.size()) return nullptr;
    SceneObject* gun = c.Guns_[static_cast<std::size_t>(c.gunval)].get();
    return gun && gun->activeInHierarchy() ? gun : nullptr;
}

// The cast finds the kit by its base class, so one call serves the different kinds of gun.
KitGun* kitOn(SceneObject* gun) {
    if (gun)
        for (const auto& c : gun->components())
            if (auto* k = dynamic_cast<KitGun*>(c.get())) return k;
    return nullptr;
}

playercontroller* playerOf(const Script_Main& c) {
    return c.Player_ref ? c.Player_ref->get<playercontroller>() : nullptr;
}

// A light mark with a dark rim, so it reads on snow as well as on dark ground.
void outlinedBox(GuiRect r, float rim, Colour ink = kInk) {
    // The rim's alpha follows the ink's, so a fading mark takes its rim with it: ink at 0.5 gives
    // 0.6 * 0.5 = 0.3.
    Gui::box({r.x - rim, r.y - rim, r.width + 2 * rim, r.height + 2 * rim}, {0, 0, 0, kEdge.a * ink.a});
    Gui::box(r, ink);
}

void outlinedDot(Vec2 at, float radius, float rim, Colour ink = kInk) {
    Gui::circle(at, radius + rim, {0, 0, 0, kEdge.a * ink.a});
    Gui::circle(at, radius, ink);
}

// A word on a dark pill; `at` is the middle of its left end.
// A generous guess at the drawn width of a line of the HUD's font: capitals are wide, so a word
// in capitals never wraps in its pill.
float lineWidth(const std::string& text, float size) {
    // Summed in shares of the font size: HEAD at size 20 gives 4 * 0.8 * 20 = 64.
    float em = 0;
    for (const char ch : text)
        em += ch >= 'A' && ch <= 'Z' ? 0.8f : ch == ' ' ? 0.34f : 0.62f;
    return em * size;
}

void pill(Vec2 at, const std::string& text, float size, Colour ink, float u) {
    const float pad = 10 * u;
    const float width = lineWidth(text, size) + 2 * pad;
    const float height = size * 1.5f;
    Gui::box({at.x, at.y - height / 2, width, height}, kBacking, height / 2);
    Gui::label({at.x + pad, at.y - height / 2, width - 2 * pad, height}, text, size, ink, GuiAlign::Left);
}

struct Zone {
    const char* word;
    Colour colour;
    bool organ;
};

// The words for the zone tags; the organs take the colours the X-ray view paints them in.
Zone zoneOf(const std::string& tag, const XrayPalette& palette) {
    // The palette is asked first, so a tag it knows counts as an organ, and one that is neither
    // Brain nor Heart reads LUNG.
    if (const Colour* organ = palette.of(tag))
        return {tag == tags::Brain ? "BRAIN" : tag == tags::Heart ? "HEART" : "LUNG", *organ, true};
    if (tag == tags::Head) return {"HEAD", {1, 0.42f, 0.3f, 1}, false};
    if (tag == tags::TRex) return {"ARMOUR", {0.85f, 0.85f, 0.8f, 1}, false};
    return {"BODY", {1, 1, 1, 1}, false};
}

} // namespace

void HuntHud::onFrame() {
    const Script_Main* c = Script_Main::Script_Main_Reference.get();
    const SceneObject* player = c ? c->Player_ref.get() : nullptr;
    if (hitMarker && hitMarker->activeInHierarchy()) {
        // Only the first active frame is stamped, so the fade runs from when the indicator came
        // up; the -1 below arms it for the next hit.
        if (markerSince_ < 0) markerSince_ = world().time();
    } else {
        markerSince_ = -1;
    }
    // Rebuilt from nothing on each frame, which forgets dinosaurs that are gone; with the player
    // missing or inactive it stays empty, and so no cue is drawn.
    std::vector<Closing> now;
    if (player && player->activeInHierarchy())
        for (SceneObject* dino : world().findAllWithTag(tags::Dino)) {
            if (contract::DestroyDino::type.on(dino)) continue;
            Vec3 d = dino->position() - player->position();
            // Distance is measured on the ground plane, so a change of height alone does not count
            // as closing in.
            d.y = 0;
            Closing k{dino, glm::length(d), false};
            // A dinosaur seen for the first time has no earlier distance and is not closing until
            // a later frame. The small margin keeps rounding noise on a standing one from counting
            // as an approach.
            for (const Closing& before : closing_)
                if (before.dino.get() == dino) k.closing = k.distance < before.distance - 1e-4f;
            now.push_back(k);
        }
    // Replaced only here, because the loop above still reads the distances of the frame before.
    closing_ = std::move(now);
}

void HuntHud::onDrawGui() {
    const Script_Main* c = Script_Main::Script_Main_Reference.get();
    if (!c) return;
    const Vec2 screen = Gui::screenSize();
    // A 1920 x 1080 screen gives 1080 / 720 = 1.5; below a shorter side of 360 the scale stays at
    // 0.5, so the marks do not shrink away.
    const float u = std::max(0.5f, std::min(screen.x, screen.y) / 720.0f);
    const Vec2 centre = screen * 0.5f;
    // Comes ahead of the kit check, so the caption shows even with no gun in hand.
    if (const playercontroller* p = playerOf(*c); p && p->PlayerInput_Val) drawWalkCaption(screen, u);
    SceneObject* gun = gunInHand(*c);
    KitGun* kit = kitOn(gun);
    if (!kit) return;
    drawLowHealth(screen, u);
    drawDanger(screen, u);
    if (kit->aiming && dynamic_cast<Sniper*>(kit)) {
        // Under the HUD's buttons and the touch controls, which must stay in sight.
        Gui::BeneathUi under;
        drawScope(screen, u);
    }
    // The gap shows how far a shot may stray: the spread as seen through the camera.
    float gap = 7 * u;
    const Camera* camera = gun->getInParent<Camera>();
    // Dividing by the tangent of half the field of view turns the spread into a share of half the
    // screen height. With inaccuracy 0.02, fov 60, height 720 and u 1: 0.02 / 0.577 * 360 is about
    // 12.5, plus 3 makes 15.5, above the floor of 7.
    if (const auto* shot = gun->get<raycastfire>(); shot && camera)
        gap = std::max(gap, std::abs(shot->inaccuracy) / std::tan(glm::radians(camera->fov) * 0.5f) *
                                    screen.y * 0.5f +
                                3 * u);
    drawCrosshair(centre, gap, u);
    drawHitMarker(centre, gap, u);
    // The crosshair's arm ends 10 * u past the gap, so 22 * u leaves 12 * u clear before the word.
    drawZoneWord({centre.x + gap + 22 * u, centre.y}, u, c->X_ray_Node);
    drawRounds(*kit, screen, u);
}

void HuntHud::drawCrosshair(Vec2 c, float gap, float u) const {
    // The lower limits keep the strokes visible when u is small.
    const float len = 10 * u, w = std::max(2.0f, 2.5f * u), rim = std::max(1.0f, 1.2f * u);
    outlinedBox({c.x - w / 2, c.y - gap - len, w, len}, rim);
    outlinedBox({c.x - w / 2, c.y + gap, w, len}, rim);
    outlinedBox({c.x - gap - len, c.y - w / 2, len, w}, rim);
    outlinedBox({c.x + gap, c.y - w / 2, len, w}, rim);
    outlinedDot(c, std::max(1.5f, 1.8f * u), rim);
}

void HuntHud::drawZoneWord(Vec2 at, float u, bool xray) const {
    // The caption's active state decides whether a word shows at all; the label's text only
    // chooses which.
    if (!caption || !caption->activeInHierarchy() || !aimLabel) return;
    const auto* label = aimLabel->get<TextLabel>();
    if (!label || label->text.empty()) return;
    // Organs count only in the X-ray view, so only then are they named.
    const Zone z = zoneOf(label->text, XrayPalette::chosen(world().prefs()));
    if (z.organ && !xray) return;
    pill(at, z.word, 20 * u, z.colour, u);
}

void HuntHud::drawScope(Vec2 screen, float u) const {
    const Vec2 c = screen * 0.5f;
    const float r = screen.y * 0.46f;
    // Longer than the screen's diagonal, so the black ring starting at the lens edge reaches past
    // the corners on any screen shape.
    const float rest = glm::length(screen) + r;
    // Black beyond the lens, a dark rim round it, and a fine cross with heavy posts outside.
    Gui::circle(c, r + rest, {0, 0, 0, 1}, rest);
    Gui::circle(c, r, {0, 0, 0, 0.85f}, 6 * u);
    const float fine = std::max(1.0f, 1.4f * u), post = 5 * u;
    Gui::box({c.x - r, c.y - fine / 2, 2 * r, fine}, {0, 0, 0, 0.85f});
    Gui::box({c.x - fine / 2, c.y - r, fine, 2 * r}, {0, 0, 0, 0.85f});
    // The posts fill the outer 0.55 of the radius to the left, right and bottom, leaving 0.45
    // round the centre to the fine cross; the top has none.
    Gui::box({c.x - r, c.y - post / 2, r * 0.55f, post}, {0, 0, 0, 0.9f});
    Gui::box({c.x + r * 0.45f, c.y - post / 2, r * 0.55f, post}, {0, 0, 0, 0.9f});
    Gui::box({c.x - post / 2, c.y + r * 0.45f, post, r * 0.55f}, {0, 0, 0, 0.9f});
}

void HuntHud::drawRounds(const KitGun& gun, Vec2 screen, float u) const {
    // Stacked on the health panel at the bottom middle, in the canvas's own scale.
    const Canvas* canvas = object()->get<Canvas>();
    // Without a Canvas on this object the panel falls back to the scale of the other marks.
    const float s = canvas ? canvas->scaleFactor(screen) : u;
    // The offsets add up to 114 * s from the bottom edge to the panel's top. The last 40 * s is
    // its own height, which leaves 74 * s beneath it; half of the 210 * s width centres it.
    const GuiRect r{screen.x / 2 - 105 * s, screen.y - 16 * s - 50 * s - 8 * s - 40 * s, 210 * s, 40 * s};
    Gui::box(r, kBacking, 10 * s);
    const GuiRect inside{r.x + 16 * s, r.y, r.width - 32 * s, r.height};
    // The word takes the whole panel: beside the caption it would run into it.
    if (gun.reloading) {
        Gui::label(inside, "RELOADING", 22 * s, {1, 0.8f, 0.3f, 1}, GuiAlign::Centre);
        return;
    }
    Gui::label(inside, "AMMO", 16 * s, {0.75f, 0.8f, 0.78f, 1}, GuiAlign::Left);
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", gun.ammo, gun.magazine);
    // True at a quarter of the magazine or less, compared in whole numbers: with 30 rounds, 7 is
    // low (28 <= 30) and 8 is not (32).
    const bool low = gun.ammo * 4 <= gun.magazine;
    Gui::label(inside, text, 22 * s, low ? Colour{1, 0.45f, 0.35f, 1} : kInk, GuiAlign::Right);
}

void HuntHud::drawHitMarker(Vec2 c, float gap, float u) const {
    if (markerSince_ < 0) return;
    // Falls in a straight line from 1 to 0 over 0.45 seconds, even if the indicator stays up
    // longer.
    const float fade = std::clamp(1.0f - static_cast<float>(world().time() - markerSince_) / 0.45f, 0.0f, 1.0f);
    if (fade <= 0) return;
    const Colour ink{1, 1, 1, fade};
    // Four short strokes on the diagonals, outside the crosshair's gap.
    for (const Vec2 d : {Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)})
        for (int i = 0; i < 4; ++i)
            outlinedDot(c + glm::normalize(d) * (gap + (6.0f + 3.0f * static_cast<float>(i)) * u), 1.6f * u,
                        std::max(1.0f, u), ink);
}

void HuntHud::drawDanger(Vec2 screen, float u) const {
    const Script_Main* c = Script_Main::Script_Main_Reference.get();
    const SceneObject* player = c ? c->Player_ref.get() : nullptr;
    const Camera* camera = player ? player->getInChildren<Camera>() : nullptr;
    if (!camera) return;
    const SceneObject& eye = *camera->object();
    for (const Closing& k : closing_) {
        const SceneObject* dino = k.dino.get();
        // A dinosaur that stops or backs off loses its cue at once, however near it is.
        if (!dino || !k.closing || k.distance > dangerRange) continue;
        // Which way to turn: the dinosaur's bearing from the view's forward, on an oval round the aim.
        const Vec3 to = dino->position() - eye.position();
        // The signed angle to the view: 0 is dead ahead, positive is to the right, and pi either
        // way is behind.
        const float bearing = std::atan2(glm::dot(to, eye.right()), glm::dot(to, eye.forward()));
        // Screen y grows downward, hence the minus: straight ahead lands at 0.5 - 0.3 = 0.2 of the
        // height, behind at 0.8, and directly right at 0.5 + 0.36 = 0.86 of the width.
        const Vec2 at = screen * 0.5f + Vec2(std::sin(bearing) * screen.x * 0.36f,
                                             -std::cos(bearing) * screen.y * 0.3f);
        // Grows from 0 at the edge of the range toward 1 at the player: 15 of 30 metres gives 0.5
        // and a radius of 18 * u. The lower limit of 1 keeps a zero range from dividing by zero.
        const float nearness = 1.0f - k.distance / std::max(dangerRange, 1.0f);
        const float r = (14 + 8 * nearness) * u;
        Gui::circle(at, r + 2 * u, {0, 0, 0, 0.5f});
        Gui::circle(at, r, kDanger);
        Gui::label({at.x - r, at.y - r, 2 * r, 2 * r}, "!", r * 1.3f, kInk, GuiAlign::Centre);
        char metres[16];
        std::snprintf(metres, sizeof metres, "%d m", static_cast<int>(std::lround(k.distance)));
        Gui::label({at.x - 3 * r, at.y + r, 6 * r, 1.4f * r}, metres, 15 * u, kInk, GuiAlign::Centre);
    }
}

void HuntHud::drawLowHealth(Vec2 screen, float u) const {
    const Script_Main* c = Script_Main::Script_Main_Reference.get();
    const playercontroller* p = c ? playerOf(*c) : nullptr;
    // With a maximum of 100 and lowHealth at 0.35, the edge shows below 35 points; a maximum of
    // zero or less draws nothing.
    if (!p || p->maxhitpoints <= 0 || p->hitpoints >= p->maxhitpoints * lowHealth) return;
    // Swings between 0 and 1 about once a second (2 * pi / 6 = 1.05), which takes the edge's alpha
    // from 0.25 to 0.5.
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(world().time() * 6.0));
    Gui::box({0, 0, screen.x, screen.y}, {0.8f, 0.03f, 0.02f, 0.25f + 0.25f * pulse}, 0, 28 * u);
}

void HuntHud::drawWalkCaption(Vec2 screen, float u) const {
    const float size = 22 * u;
    // Must match the width pill works out, text plus 10 * u of padding at each end, or the caption
    // would sit off centre.
    const float width = lineWidth(walkCaption, size) + 20 * u;
    pill({screen.x / 2 - width / 2, screen.y * 0.7f}, walkCaption, size, kInk, u);
}

DH_REGISTER(HuntHud) {
    t.field("aimLabel", &HuntHud::aimLabel)
        .field("caption", &HuntHud::caption)
        .field("hitMarker", &HuntHud::hitMarker)
        .field("dangerRange", &HuntHud::dangerRange)
        .field("lowHealth", &HuntHud::lowHealth)
        .field("walkCaption", &HuntHud::walkCaption);
}

} // namespace dh
