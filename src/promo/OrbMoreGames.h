#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace dh {

// The bridge to the promo library's platform-side plug-in: web pages (more games, the exit page),
// share, rate, promo and toast dialogs; and the device's Back key for the whole run.
class OrbMoreGames : public Behaviour {
public:
    static constexpr const char* PluginClass = "com.kestrel.moregames.webViewClass";

    bool IsMoreGamesShowing = false;
    bool IsExitShowing = false;
    std::string MoreGamesURL;
    std::string ExitPageURL;
    std::string GameObjName;
    bool showWebView = false;
    bool showExitView = false;

    // The first bridge of the scene, looked up on first use and kept.
    static OrbMoreGames* Instance(World& world);

    void onFrame() override;

    void Share();
    void ShowRatePopup();
    void ShowPromoPopup(const std::string& Description);
    void ShowToast(const std::string& message);
    void ShowMoreGames();
    void AndroidCallStatic();
    void AndroidCallNonStatic();
    void shellhideWebView(const std::string& str);
    void shellhideGplus(const std::string& str);
    void ShowGplus();
    void HideGplus();
    void Delay();
    bool IsShowingWebview() const { return showWebView || showExitView; }

protected:
    // A static method of the plug-in's class.
    void callPlugin(const std::string& method, std::vector<std::string> args = {});

private:
    static Ref<OrbMoreGames> instance_;
};

} // namespace dh
