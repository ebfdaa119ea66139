#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/World.h"
#include "platform/render/Gui.h"

namespace dh {

// The desktop stand-in for the promo library's platform-side plug-in, reached by class and method
// name. Every call and callback is recorded for the sim dump ({"kind": "plugin", ...}).
//   showWebView(url, package)  an in-game overlay naming the page, with "Open in browser" (the URL
//                              opener) and "Close" (calls back shellhideWebView)
//   hideWebView()              closes the overlay (calls back shellhideWebView)
//   nativeshare(link, text)    copies link and text to the clipboard, shows a toast
//   showRatePopup(name)        opens the game's store page
//   showPromo(name, object, op, text)  a dialog; its button calls back object.op
//   showToastMessage(text)     a toast
// Callbacks reach the game by object name and operation name, on the main thread, in this
// system's step. While the page or the dialog is up, it takes every touch.
class PlatformPlugin : public WorldSystem {
public:
    void callStatic(std::string_view className, std::string_view method, std::vector<std::string> args);
    void callOnStaticField(std::string_view className, std::string_view field, std::string_view method,
                           std::vector<std::string> args);
    // The object that web-view callbacks go to.
    void setCallbackObject(std::string name) { callbackObject_ = std::move(name); }
    // The page showRatePopup opens.
    void setStorePage(std::string url) { storePage_ = std::move(url); }

    // What is showing (tests, the dump).
    bool pageOpen() const { return !page_.empty(); }
    const std::string& page() const { return page_; }
    bool promoOpen() const { return !promoObject_.empty(); }
    const std::string& toast() const { return toast_; }
    // Where the overlay's buttons are on a screen of this size.
    GuiRect openButton(Vec2 screen) const;
    GuiRect closeButton(Vec2 screen) const;

    void frameStart(World& world) override;
    void step(World& world) override;
    // After the GUI is cleared for the frame, so that what it draws stays for the GUI pass.
    int order() const override { return 60; }

private:
    void record(nlohmann::ordered_json fields);
    void callBack(const std::string& object, const std::string& op, const std::string& arg);
    void closePage();
    void draw(Vec2 screen) const;

    std::string callbackObject_;
    std::string storePage_;
    std::string page_;
    std::string toast_;
    float toastLeft_ = 0;
    std::string promoObject_, promoOp_, promoTitle_, promoText_;
    struct Pending {
        std::string object, op, arg;
    };
    std::vector<Pending> pending_;
};

} // namespace dh
