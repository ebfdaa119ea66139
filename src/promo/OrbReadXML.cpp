/*
 * Fetches the promo config and takes the game from there to the main menu. LoadXmlAllinone gets a
 * first document that names the address of a second one; LoadXMLData gets that, and
 * readDataToVariables copies its settings, starts the picture downloads and chooses between the
 * menu ad and a timed move to the menu. The steps share the static xmlDoc, and each load replaces
 * its content, so a node taken from it must not be used after a co_await. The addresses, entry
 * number and delays come from AdIDs, which GetAdDetails has to fill before the routines run.
 */
#include "promo/OrbReadXML.h"

#include <array>
#include <filesystem>
#include <vector>

#include "core/BuildSettings.h"
#include "core/PrefsKeys.h"
#include "core/SceneNames.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/UrlOpener.h"
#include "platform/web/Network.h"
#include "platform/web/WebClient.h"
#include "promo/AdIDs.h"
#include "promo/KestrelDebug.h"
#include "promo/MenuAdButtonHandler.h"
#include "promo/PromoXml.h"

namespace dh {

// Shared by all instances. The two switches are kept as text, because the config's attribute is
// copied in as it stands, without a check for "true" or "false".
pugi::xml_document OrbReadXML::xmlDoc;
std::string OrbReadXML::ratingpop = "false";
std::string OrbReadXML::startbutton = "false";
std::string OrbReadXML::Menuadlink;
std::string OrbReadXML::MenuAdTextureurl;

namespace {

using promoxml::configEntry;
using promoxml::readAttribute;

// A missing entry gives an empty node, for which readAttribute returns false, so callers need no
// test of their own.
pugi::xml_node config(const std::string& element) {
    return configEntry(OrbReadXML::xmlDoc, element);
}

// Downloaded or packaged text into the shared document. Text that is not well-formed XML counts
// as a failed download: the document is left as it was.
bool parseDocument(const std::string& text) {
    return promoxml::parseDocument(text, OrbReadXML::xmlDoc);
}

WebClient* web(World& w) {
    return w.system<WebClient>();
}

// Member pointers let one download loop serve any popup record.
struct PictureStep {
    std::string AdDetails::*url;
    std::shared_ptr<const Texture> AdDetails::*picture;
};

// The order matters: saveTextures takes the first `steps` entries, so a count of 2 means the left
// and right icons.
const std::array<PictureStep, 6> kPictureSteps = {{
    {&AdDetails::LeftIconTextureURL, &AdDetails::LeftIconTexture},
    {&AdDetails::RightIconTextureURL, &AdDetails::RightIconTexture},
    {&AdDetails::thirdIconTextureURL, &AdDetails::ThirdIconTexture},
    {&AdDetails::LeftIcon1TextureURL, &AdDetails::LeftIcon1Texture},
    {&AdDetails::RightIcon1TextureURL, &AdDetails::RightIcon1Texture},
    {&AdDetails::thirdIcon1TextureURL, &AdDetails::ThirdIcon1Texture},
}};

} // namespace

// These are starting values; the config document overrides them when it has a publisher name or a
// promo code.
OrbReadXML::OrbReadXML() : PublisherName(settings::PublisherName), PromoCode(settings::PromoCode) {}

// AdIDs' settings are not part of this reset and keep whatever was last read into them.
void OrbReadXML::ResetShared() {
    xmlDoc.reset();
    ratingpop = "false";
    startbutton = "false";
    Menuadlink.clear();
    MenuAdTextureurl.clear();
}

bool OrbReadXML::IsInternetAvailable() {
    return Network::reachable();
}

// ---- the ad-setup file ----

void OrbReadXML::GetAdDetails() {
    if (const auto text = readTextResource("EditorDetails")) promoxml::readAdSetup(*text);
}

// Works on the existing file and sets only elements it already has, so the other content stays and
// a missing element is not added.
void OrbReadXML::SaveAdDetails() {
    const std::filesystem::path path = assetDir() / "resources" / "EditorDetails.xml";
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        Log::line("EditorDetails: cannot read " + path.string());
        return;
    }
    // std::to_string gives six decimals: 2.5 becomes "2.500000" and is cut to "2.5", while 10
    // becomes "10.000000", then "10.", then "10". The point stops the cutting before the zeros of
    // the whole part.
    auto number = [](float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    const std::vector<std::pair<const char*, std::string>> values = {
        {AdIDs::ADMOB, AdIDs::Admob_ID},
        {AdIDs::APPODEAL, AdIDs::AppodealKey},
        {AdIDs::XML_LINK, AdIDs::XML_Url},
        {AdIDs::BACKUP_XML_LINK, AdIDs::Backup_XML_Url},
        {AdIDs::RESOURCES_XML, AdIDs::Resources_XML_FileName},
        {AdIDs::XML_ID_PREF, std::to_string(AdIDs::Xml_ID)},
        {AdIDs::IS_PORTRAIT, AdIDs::IsPortraitGame ? "True" : "False"},
        {AdIDs::NEXT_LEVEL, AdIDs::NextLevel},
        {AdIDs::NEXT_LEVEL_LOADTIME, number(AdIDs::NextLevelLoadTime)},
        {AdIDs::AD_DELAY_TIME, number(AdIDs::AdDelayTime)},
        {AdIDs::PLAYGAMESERVICES_ID, AdIDs::ClientID},
        {AdIDs::LEADERBOARD_ID, AdIDs::LeaderBoardID},
        {AdIDs::GAME_URL, AdIDs::GameUrl},
        {AdIDs::GAME_NAME, AdIDs::GameName},
        {AdIDs::GAME_CAPTION, AdIDs::GameCaption},
        {AdIDs::GAME_ICON_URL, AdIDs::IconURL},
        {AdIDs::GAME_DESCRIPTION, AdIDs::Description},
        {AdIDs::GAME_PACKAGE_NAME, AdIDs::GamePackageName},
    };
    for (const auto& [element, value] : values)
        for (const pugi::xpath_node& n : doc.select_nodes((std::string("//adsetup/") + element).c_str()))
            n.node().text().set(value.c_str());
    if (!doc.save_file(path.c_str())) Log::line("EditorDetails: cannot write " + path.string());
}

// ---- the config document ----

Routine OrbReadXML::LoadXmlAllinone() {
    co_await waitSeconds(0);
    Log::line("yes connected");
    // Without a connection the packaged copy is not read here; the menu loads with the settings as
    // they are.
    if (!IsInternetAvailable()) {
        world().loadScene(std::string(scenes::MainMenu));
        co_return;
    }
    // The wait object is a named local because its download is read after the co_await.
    DownloadWait primary{web(world())->getText(AdIDs::XML_Url)};
    co_await primary;
    if (primary.download->ok() && parseDocument(primary.download->text())) {
        Log::line("null");
    } else {
        DownloadWait backup{web(world())->getText(AdIDs::Backup_XML_Url)};
        co_await backup;
        // Third and last source: the packaged copy is used when both addresses fail, whether by
        // download or by text that does not parse.
        if (!(backup.download->ok() && parseDocument(backup.download->text()))) LoadLocalXML();
    }
    // The first document serves only to give the address of the second. If none of the sources had
    // this link, there is nothing more to fetch and the menu loads.
    if (!readAttribute(config("stonevale"), "linkto", gamexmllink)) {
        world().loadScene(std::string(scenes::MainMenu));
        co_return;
    }
    Log::line(gamexmllink);
    startRoutine(LoadXMLData(gamexmllink));
}

// The address is taken by value, so the routine owns a copy that lasts through its waits, even if
// gamexmllink changes meanwhile.
Routine OrbReadXML::LoadXMLData(std::string url) {
    co_await waitSeconds(0);
    Log::line("yes connected");
    if (!IsInternetAvailable()) {
        LoadLocalXML();
        readDataToVariables();
        co_return;
    }
    DownloadWait once{web(world())->getText(url)};
    co_await once;
    if (once.download->ok() && parseDocument(once.download->text())) {
        Log::line("null");
    } else {
        // The same address gets a second try before the packaged copy. Until one of them succeeds,
        // xmlDoc still holds the earlier document.
        DownloadWait again{web(world())->getText(url)};
        co_await again;
        if (!(again.download->ok() && parseDocument(again.download->text()))) LoadLocalXML();
    }
    readDataToVariables();
}

void OrbReadXML::LoadLocalXML() {
    // Emptied first, so that a missing resource leaves no entries of an earlier document to be
    // taken for this game's settings.
    xmlDoc.reset();
    std::string& name = AdIDs::Resources_XML_FileName;
    // The resource is looked up without its ending: "config.xml" becomes "config". The shared
    // setting itself is shortened, so later readers see the short name too.
    if (name.ends_with(".xml")) name.erase(name.size() - 4);
    const auto text = readTextResource(name);
    if (!text) {
        Log::line("Exception ");
        return;
    }
    const pugi::xml_parse_result parsed = xmlDoc.load_buffer(text->data(), text->size());
    if (!parsed) {
        KestrelDebug::LogError(std::string("Kestrel XML reading error please check resources xml file name "
                                           "with the name you have given ") +
                               parsed.description());
        // pugixml keeps the part it read before an error, so the half-read tree is dropped.
        xmlDoc.reset();
    }
}

// The settings must be read before the test below, since IsMenuAdOn is set from the status text.
// The ad also needs a connection for its picture; otherwise the menu follows after the set delay.
void OrbReadXML::readDataToVariables() {
    promoxml::readGameSettings(xmlDoc, *this);
    ReadPopupData();

    if (IsMenuAdOn && IsInternetAvailable())
        startRoutine(showMenuAd());
    else
        startLoadNextLevel(AdIDs::NextLevelLoadTime);
}

// Fresh records drop the links and pictures of an earlier read. Each record is filled before its
// picture routine starts, because that routine takes the picture addresses from it.
void OrbReadXML::ReadPopupData() {
    MenuPopup = AdDetails();
    LevelCompletePopup = AdDetails();
    LevelFailPopup = AdDetails();
    promoxml::readPopup(xmlDoc, "menupopup", MenuPopup);
    startRoutine(saveMenuTextures());
    promoxml::readPopup(xmlDoc, "menupopup", LevelCompletePopup);
    startRoutine(saveLevelCompleteTextures());
    promoxml::readPopup(xmlDoc, "levelfailpopup", LevelFailPopup);
    startRoutine(saveLevelFailTextures());
}

// The scene is fixed as the main menu; only the wait varies.
Routine OrbReadXML::LoadNextLevel(float waitTime) {
    co_await waitSeconds(waitTime);
    world().loadScene(std::string(scenes::MainMenu));
}

void OrbReadXML::startLoadNextLevel(float waitTime) {
    startRoutine(LoadNextLevel(waitTime));
}

// ---- promo pictures and the menu ad ----

Routine OrbReadXML::saveTextures(AdDetails& record, int steps) {
    // `record` is held by reference across the waits, so it must outlive the routine; the callers
    // pass members of this object. `steps` must not exceed the table's size.
    for (int i = 0; i < steps; ++i) {
        const PictureStep& step = kPictureSteps[static_cast<std::size_t>(i)];
        DownloadWait picture{web(world())->getPicture(record.*step.url)};
        co_await picture;
        // A failed download leaves this picture as it was and the loop goes on to the next.
        if (picture.download->ok()) record.*step.picture = picture.download->picture();
    }
}

Routine OrbReadXML::saveMenuTextures() {
    // Not a coroutine itself: it hands on the routine that saveTextures creates.
    return saveTextures(MenuPopup, 6);
}

Routine OrbReadXML::saveLevelCompleteTextures() {
    return saveTextures(LevelCompletePopup, 6);
}

Routine OrbReadXML::saveLevelFailTextures() {
    return saveTextures(LevelFailPopup, 2);
}

Routine OrbReadXML::showMenuAd() {
    // The flag is set only once the picture has arrived, so a failed attempt does not block a
    // later one.
    if (isMenuAdShown) co_return;
    const pugi::xml_node mpad = config("mpad");
    readAttribute(mpad, AdIDs::IsPortraitGame ? "img1" : "img2", MenuAdImageURL);
    MenuAdTextureurl = MenuAdImageURL;
    readAttribute(mpad, "linkto", Menuadlink);
    DownloadWait picture{web(world())->getPicture(MenuAdImageURL)};
    co_await picture;
    // Without a picture there is no ad to close, so the move to the menu has to be started here.
    // After a success, LoadMarketURL or CloseMenuAd starts it.
    if (!picture.download->ok()) {
        startLoadNextLevel(AdIDs::NextLevelLoadTime);
        co_return;
    }
    MenuAdTexture = picture.download->picture();
    isMenuAdShown = true;
    createObj();
}

void OrbReadXML::createObj() {
    // Keeps a second call from putting another ad over the first.
    if (world().findFirst<MenuAdButtonHandler>(true)) return;
    SceneObject* ad = world().instantiate("Prefabs/MenuAd");
    if (!ad) return;
    std::vector<MeshRenderer*> parts;
    ad->collectInChildren(parts);
    // The order of the renderers is relied on: the first is the panel, the second the close
    // button. The prefab has to keep it.
    if (parts.size() < 2) return;
    SceneObject* panel = parts[0]->object();
    SceneObject* close = parts[1]->object();
    panel->setLocalScale(Vec3(width, height, 1.0f));
    parts[0]->material.picture = MenuAdTexture;
    const Vec3 at = close->localPosition();
    // Sets the button in from the panel's right edge by its own width: with width 8 and a button
    // scale of 0.5, x is 4 - 0.5 = 3.5.
    close->setLocalPosition(Vec3(width * 0.5f - close->localScale().x, at.y, at.z));
}

void OrbReadXML::showMenuAddisplay() {
    createObj();
}

// The link is read again from the current document; if it is absent, the one stored by showMenuAd
// stays. The scene change is started before the link opens and does not depend on an opener being
// there.
void OrbReadXML::LoadMarketURL() {
    readAttribute(config("mpad"), "linkto", Menuadlink);
    startLoadNextLevel(0);
    if (auto* opener = world().system<UrlOpener>()) opener->open(Menuadlink);
}

void OrbReadXML::CloseMenuAd() {
    startLoadNextLevel(0.5f);
}

// Only plain methods are registered as ops; the routines are started from code.
DH_REGISTER(OrbReadXML) {
    t.inherits<OrbMoreGames>()
        .field("isMenuAdShown", &OrbReadXML::isMenuAdShown)
        .field("gamexmllink", &OrbReadXML::gamexmllink)
        .field("CurrentIDInfo", &OrbReadXML::CurrentIDInfo)
        .field("CurrentIDPopupInfo", &OrbReadXML::CurrentIDPopupInfo)
        .field("CurrentIDLeftPopupInfo", &OrbReadXML::CurrentIDLeftPopupInfo)
        .field("CurrentIDRightPopupInfo", &OrbReadXML::CurrentIDRightPopupInfo)
        .field("MenuAdImageURL", &OrbReadXML::MenuAdImageURL)
        .field("IsMenuAdOn", &OrbReadXML::IsMenuAdOn)
        .field("AdmobXmlData", &OrbReadXML::AdmobXmlData)
        .field("AppodealData", &OrbReadXML::AppodealData)
        .field("MenuAdTexture", &OrbReadXML::MenuAdTexture)
        .field("PublisherName", &OrbReadXML::PublisherName)
        .field("MoreGamesPackageName", &OrbReadXML::MoreGamesPackageName)
        .field("PromoCode", &OrbReadXML::PromoCode)
        .field("height", &OrbReadXML::height)
        .field("width", &OrbReadXML::width)
        .field("NeedMoreGames", &OrbReadXML::NeedMoreGames)
        .field("MenuPopup", &OrbReadXML::MenuPopup)
        .field("LevelFailPopup", &OrbReadXML::LevelFailPopup)
        .field("LevelCompletePopup", &OrbReadXML::LevelCompletePopup)
        .op("LoadLocalXML", &OrbReadXML::LoadLocalXML)
        .op("readDataToVariables", &OrbReadXML::readDataToVariables)
        .op("ReadPopupData", &OrbReadXML::ReadPopupData)
        .op("createObj", &OrbReadXML::createObj)
        .op("showMenuAddisplay", &OrbReadXML::showMenuAddisplay)
        .op("LoadMarketURL", &OrbReadXML::LoadMarketURL)
        .op("CloseMenuAd", &OrbReadXML::CloseMenuAd);
}

} // namespace dh
