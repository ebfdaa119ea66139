#pragma once
#include <string>
#include <string_view>

// Every key the game keeps in the PrefsStore, spelt exactly as stored (keys are case-sensitive).
// Ints unless marked float; a missing key reads 0.
namespace dh::keys {

// Play progress.
inline constexpr std::string_view Lev = "Lev";       // level being played, 0..19
inline constexpr std::string_view MaxLev = "MaxLev"; // highest unlocked level number
inline constexpr std::string_view TCoins = "TCoins"; // coin balance
inline constexpr std::string_view SelGun = "SelGun"; // gun index 1..14 chosen for the next level; 0 = none
inline constexpr std::string_view Rate = "Rate";     // 1 once the rate dialog was answered

// Gun ownership flags in catalogue order; 1 = owned.
inline constexpr std::string_view Amrif = "Amrif";
inline constexpr std::string_view Pdr = "Pdr";
inline constexpr std::string_view Shot2 = "Shot2";
inline constexpr std::string_view Smg = "Smg";
inline constexpr std::string_view Shot = "Shot";
inline constexpr std::string_view Sniper = "Sniper";
inline constexpr std::string_view Thumper = "Thumper";
inline constexpr std::string_view Minigun = "Minigun";
inline constexpr std::string_view M64c = "M64c";
inline constexpr std::string_view Qk = "Qk";
inline constexpr std::string_view Cq16 = "Cq16";
inline constexpr std::string_view Slugger = "Slugger";
inline constexpr std::string_view Carbine = "Carbine";
inline constexpr std::string_view Scrifle = "Scrifle";

// Rewarded videos still needed per gun: "Watchavideo0" to "Watchavideo13", by catalogue position.
inline constexpr std::string_view WatchavideoPrefix = "Watchavideo";
inline std::string watchavideo(int position) { return std::string(WatchavideoPrefix) + std::to_string(position); }

// Settings and menu flow.
inline constexpr std::string_view sound = "sound";         // inverted flag: 0 = sound on, 1 = off
inline constexpr std::string_view FirstTime = "FirstTime"; // 1 once the menu's first-run set-up ran
inline constexpr std::string_view FromWin = "FromWin";     // 1 = next menu load opens level select
inline constexpr std::string_view Bonus = "Bonus";         // 1 once the first-visit screen was shown
inline constexpr std::string_view MenuAd = "MenuAd";       // 1 once the menu promo ad showed this launch
inline constexpr std::string_view PopupGun = "PopupGun";   // gun-screen openings toward its popup
inline constexpr std::string_view PopupLev = "PopupLev";   // activations toward the timed popup
inline constexpr std::string_view SceneLoadCount = "SceneLoadCount"; // number of launches
inline constexpr std::string_view SharkLevelPopup = "SharkLevelPopup"; // written 0 at launch, never read
inline constexpr std::string_view RatePopup = "RatePopup";             // written 0 at launch, never read
inline constexpr std::string_view displayed = "displayed"; // 1 after a touch on the start scene's promo ad

// The player's settings; a missing key reads 0, which is each one's default.
inline constexpr std::string_view LookSpeed = "LookSpeed"; // look sensitivity in percent; 0 = 100
inline constexpr std::string_view LookInvert = "LookInvert"; // 1 = vertical look inverted
inline constexpr std::string_view FpsCap = "FpsCap";       // 30 or 60 pictures a second; 0 = the display's rate
inline constexpr std::string_view TextSize = "TextSize";   // label size in percent (125, 150); 0 = 100
inline constexpr std::string_view XrayPalette = "XrayPalette"; // X-ray organ colours: 0 = colour-blind safe, 1 = classic
// The on-screen controls' layout from the settings screen's editor: every control's size in
// percent (60 to 130; 0 = 100), and each moved control's centre, "Touch<Control>X" and
// "Touch<Control>Y", in thousandths of the screen's width and height (1 to 999; 0 = its own place).
inline constexpr std::string_view TouchSize = "TouchSize";
inline constexpr std::string_view TouchPrefix = "Touch";
inline constexpr std::string_view TouchControlNames[] = {"Stick", "Fire", "Reload", "Aim", "Jump", "Crouch", "Run"};
inline std::string touchX(std::string_view control) { return std::string(TouchPrefix) + std::string(control) + "X"; }
inline std::string touchY(std::string_view control) { return std::string(TouchPrefix) + std::string(control) + "Y"; }

// Floats grown by 0.2 per counted video of guns 5, 6 and 10; stored, never read.
inline constexpr std::string_view G4 = "G4";
inline constexpr std::string_view G5 = "G5";
inline constexpr std::string_view G9 = "G9";

} // namespace dh::keys
