/*
 * Answers plug-in calls made by class and method name with an on-screen overlay or toast, the
 * clipboard, or the URL opener. Each call is recorded first, then changes the strings that hold
 * what is showing; a non-empty page or promo object is what makes an overlay count as open. Taps
 * on the overlay are handled at the start of the frame. Answers to the game are queued and go out
 * in the step, which also runs the toast's timer and draws the result.
 */
#include "platform/services/PlatformPlugin.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/services/UrlOpener.h"

namespace dh {

namespace {

constexpr const char* kClass = "com.kestrel.moregames.webViewClass";
constexpr float kToastSeconds = 2.5f;

// Texts from outside are shown clipped, on one line where they are short.
std::string clip(const std::string& text, std::size_t most) {
    std::string out = text.substr(0, most);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (text.size() > most) out += "...";
    return out;
}

// The overlay's card, centred on the screen. On 1280 x 720 it is 896 x 432 at (192, 144). Drawing
// and hit tests both start from it, so a change here moves the buttons and their touch areas
// together.
GuiRect panel(Vec2 screen) {
    const float w = std::min(screen.x * 0.7f, 900.0f), h = std::min(screen.y * 0.6f, 520.0f);
    return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

} // namespace

// Spans 8% to 58% of the card's width, and the close button 64% to 92%, so the two do not overlap.
GuiRect PlatformPlugin::openButton(Vec2 screen) const {
    const GuiRect p = panel(screen);
    return {p.x + p.width * 0.08f, p.y + p.height - 96.0f, p.width * 0.5f, 64.0f};
}

GuiRect PlatformPlugin::closeButton(Vec2 screen) const {
    const GuiRect p = panel(screen);
    return {p.x + p.width * 0.64f, p.y + p.height - 96.0f, p.width * 0.28f, 64.0f};
}

void PlatformPlugin::record(nlohmann::ordered_json fields) {
    // Starts with "what", so that key comes first in the event; ordered_json keeps the order of
    // insertion.
    nlohmann::ordered_json e = {{"what", "call"}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        e[it.key()] = it.value();
    world().recordEvent("plugin", std::move(e));
}

void PlatformPlugin::callStatic(std::string_view className, std::string_view method,
                                std::vector<std::string> args) {
    // Recorded before any check, so a call to an unknown class or method still shows up in the
    // dump.
    record({{"class", className}, {"method", method}, {"args", args}});
    // A missing argument reads as an empty string, so a short argument list is no error.
    auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
    if (className != kClass) {
        Log::line("plugin: no class " + std::string(className));
        return;
    }
    if (method == "showWebView") {
        // pageOpen() tests for a non-empty string, so an empty address needs a placeholder for the
        // overlay to show. "Open in browser" then hands the placeholder to the URL opener, which
        // refuses it for having no http scheme.
        page_ = arg(0).empty() ? std::string("(no address)") : arg(0);
    } else if (method == "hideWebView") {
        // Hiding when no page is open queues no callback.
        if (pageOpen()) closePage();
    } else if (method == "nativeshare") {
        const std::string text = arg(0) + "\n" + arg(1);
        // Only a real window has a clipboard to share through; headless runs leave the desktop alone.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
        toast_ = "Link copied to the clipboard";
        toastLeft_ = kToastSeconds;
    } else if (method == "showRatePopup") {
        if (auto* opener = world().system<UrlOpener>(); opener && !storePage_.empty())
            opener->open(storePage_);
    } else if (method == "showPromo") {
        promoTitle_ = arg(0);
        // This string is also the open flag: a promo with an empty object name shows no dialog.
        promoObject_ = arg(1);
        promoOp_ = arg(2);
        promoText_ = arg(3);
    } else if (method == "showToastMessage") {
        toast_ = arg(0);
        toastLeft_ = kToastSeconds;
    } else {
        Log::line("plugin: no method " + std::string(method) + " of " + std::string(className));
    }
}

void PlatformPlugin::callOnStaticField(std::string_view className, std::string_view field,
                                       std::string_view method, std::vector<std::string> args) {
    // The desktop has no platform context to set up; the call is recorded only.
    record({{"class", className}, {"field", field}, {"method", method}, {"args", args}});
}

// Only queues. The game hears of it in step(), so it is not re-entered from inside its own call to
// the plug-in.
void PlatformPlugin::callBack(const std::string& object, const std::string& op, const std::string& arg) {
    pending_.push_back({object, op, arg});
}

void PlatformPlugin::closePage() {
    page_.clear();
    callBack(callbackObject_, "shellhideWebView", "");
}

void PlatformPlugin::step(World& world) {
    // The queue is emptied before the loop. A callback may call the plug-in again and queue
    // another entry; that one lands in the fresh queue and goes out in the next step, without
    // disturbing this iteration.
    for (const Pending& p : std::exchange(pending_, {})) {
        world.recordEvent("plugin",
                          {{"what", "callback"}, {"object", p.object}, {"operation", p.op}, {"arg", p.arg}});
        if (world.callByObjectName(p.object, p.op, p.arg) == 0)
            Log::line("plugin: nothing named '" + p.object + "' takes the callback " + p.op);
    }
    // Runs down by frame time: 2.5 seconds is about 150 frames at 60 a second. A new toast
    // replaces the text and starts the time again.
    if (toastLeft_ > 0) {
        toastLeft_ -= world.clock().frameTime;
        if (toastLeft_ <= 0) toast_.clear();
    }
    draw(Gui::screenSize());
}

// Before anything else reads this frame's touches: the page or dialog covers the screen, so every
// touch that goes down while it is up is its own.
void PlatformPlugin::frameStart(World& world) {
    if (!pageOpen() && !promoOpen()) return;
    Input& in = world.input();
    // The tap is read before the loop takes the touches, so the hit tests below do not depend on
    // what taking them changes.
    const bool tapped = in.primaryDown();
    const Vec2 at = in.primaryPosition();
    for (int i = 0; i < in.touchCount(); ++i)
        if (in.touch(i).phase == Touch::Phase::Began) in.takeTouch(in.touch(i).id);
    if (!tapped) return;
    const Vec2 screen = Gui::screenSize();
    // With a page and a promo both up, the page is the one drawn and hit; the promo shows once the
    // page is closed. A tap elsewhere is taken and does nothing.
    if (pageOpen() && openButton(screen).contains(at)) {
        if (auto* opener = world.system<UrlOpener>()) opener->open(page_);
    } else if (closeButton(screen).contains(at)) {
        if (pageOpen()) {
            closePage();
        } else {
            // Queued before the object name is cleared, since the callback needs that name and
            // clearing it closes the dialog.
            callBack(promoObject_, promoOp_, "");
            promoObject_.clear();
        }
    }
}

void PlatformPlugin::draw(Vec2 screen) const {
    const Colour dim{0, 0, 0, 0.6f}, card{0.96f, 0.96f, 0.94f, 1}, ink{0.12f, 0.12f, 0.14f, 1};
    const Colour accent{0.16f, 0.5f, 0.3f, 1}, white{1, 1, 1, 1}, grey{0.45f, 0.45f, 0.48f, 1};
    auto button = [&](GuiRect r, const std::string& text, Colour fill) {
        Gui::box(r, fill, 12);
        Gui::label(r, text, 26, white, GuiAlign::Centre);
    };
    if (pageOpen() || promoOpen()) {
        const GuiRect p = panel(screen);
        Gui::box({0, 0, screen.x, screen.y}, dim);
        Gui::box(p, card, 18);
        const GuiRect title{p.x + 32, p.y + 24, p.width - 64, 48};
        // Ends 116 pixels above the card's bottom edge, which leaves 20 pixels between the text
        // and the buttons.
        const GuiRect body{p.x + 32, p.y + 84, p.width - 64, p.height - 200};
        if (pageOpen()) {
            Gui::label(title, "Web page", 34, ink);
            Gui::label(body, clip(page_, 90), 22, grey, GuiAlign::Left, GuiVAlign::Top);
            button(openButton(screen), "Open in browser", accent);
            button(closeButton(screen), "Close", grey);
        } else {
            Gui::label(title, clip(promoTitle_, 40), 34, ink);
            Gui::label(body, clip(promoText_, 200), 22, grey, GuiAlign::Left, GuiVAlign::Top);
            button(closeButton(screen), "OK", accent);
        }
    }
    if (!toast_.empty()) {
        const std::string text = clip(toast_, 80);
        // The width is estimated at 13 pixels a character plus 60 for the ends: 28 characters give
        // 424 pixels, up to a limit of 80% of the screen.
        const float w = std::min(screen.x * 0.8f, 60.0f + 13.0f * static_cast<float>(text.size()));
        const GuiRect r{(screen.x - w) * 0.5f, screen.y - 120.0f, w, 56.0f};
        Gui::box(r, Colour{0.1f, 0.1f, 0.12f, 0.85f}, 28);
        Gui::label(r, text, 24, white, GuiAlign::Centre);
    }
}

static const bool registered =
    World::registerSystem(typeid(PlatformPlugin), [] { return std::make_unique<PlatformPlugin>(); });

} // namespace dh
