#include "promo/OrbReadXML.h"

#include <array>
#include <cctype>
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

namespace dh {

pugi::xml_document OrbReadXML::xmlDoc;
std::string OrbReadXML::ratingpop = "false";
std::string OrbReadXML::startbutton = "false";
std::string OrbReadXML::Menuadlink;
std::string OrbReadXML::MenuAdTextureurl;

namespace {

// The first match of an XPath in a document; none for a path pugixml refuses.
pugi::xml_node first(const pugi::xml_document& doc, const std::string& path) {
    try {
        return doc.select_node(path.c_str()).node();
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

pugi::xml_node config(const std::string& element) {
    return first(OrbReadXML::xmlDoc, "gameconfigs/" + element);
}

// Copies an attribute of the element into `out` when both exist; false leaves `out` unchanged.
bool readAttribute(const pugi::xml_node& node, const char* name, std::string& out) {
    if (!node) return false;
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return false;
    out = a.value();
    return true;
}

// Standard boolean parsing: "true" or "false", letter case ignored; anything else leaves `out`.
bool parseBool(std::string text, bool& out) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        return false;
    return true;
}

bool parseInt(const std::string& text, std::int32_t& out) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool parseFloat(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        const float v = std::stof(text, &used);
        if (used != text.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Parses downloaded or packaged text into the shared document. Text that is not well-formed XML
// counts as a failed download: the document is left as it was.
bool parseDocument(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return false;
    OrbReadXML::xmlDoc.reset(doc);
    return true;
}

WebClient* web(World& w) {
    return w.system<WebClient>();
}

struct PopupAttribute {
    const char* name;
    std::string AdDetails::*field;
};

const std::array<PopupAttribute, 12> kPopupAttributes = {{
    {"leftlinkto", &AdDetails::LeftIconURL},
    {"rightlinkto", &AdDetails::RightIconURL},
    {"left1linkto", &AdDetails::LeftIcon1URL},
    {"right1linkto", &AdDetails::RightIcon1URL},
    {"thirdlinkto", &AdDetails::ThirdIconURL},
    {"third1linkto", &AdDetails::ThirdIcon1URL},
    {"lefticonlinkto", &AdDetails::LeftIconTextureURL},
    {"righticonlinkto", &AdDetails::RightIconTextureURL},
    {"lefticon1linkto", &AdDetails::LeftIcon1TextureURL},
    {"righticon1linkto", &AdDetails::RightIcon1TextureURL},
    {"thirdiconlinkto", &AdDetails::thirdIconTextureURL},
    {"thirdicon1linkto", &AdDetails::thirdIcon1TextureURL},
}};

void fillPopup(AdDetails& record, const char* element) {
    const pugi::xml_node node = config(element);
    for (const auto& a : kPopupAttributes)
        readAttribute(node, a.name, record.*a.field);
}

struct PictureStep {
    std::string AdDetails::*url;
    std::shared_ptr<const Texture> AdDetails::*picture;
};

const std::array<PictureStep, 6> kPictureSteps = {{
    {&AdDetails::LeftIconTextureURL, &AdDetails::LeftIconTexture},
    {&AdDetails::RightIconTextureURL, &AdDetails::RightIconTexture},
    {&AdDetails::thirdIconTextureURL, &AdDetails::ThirdIconTexture},
    {&AdDetails::LeftIcon1TextureURL, &AdDetails::LeftIcon1Texture},
    {&AdDetails::RightIcon1TextureURL, &AdDetails::RightIcon1Texture},
    {&AdDetails::thirdIcon1TextureURL, &AdDetails::ThirdIcon1Texture},
}};

} // namespace

OrbReadXML::OrbReadXML() : PublisherName(settings::PublisherName), PromoCode(settings::PromoCode) {}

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
    const auto text = readTextResource("EditorDetails");
    if (!text) return;
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size())) return;
    auto read = [&doc](const char* element, auto&& store) {
        const pugi::xml_node node = first(doc, std::string("adsetup/") + element);
        if (node) store(std::string(node.text().get()));
    };
    auto asText = [](std::string& field) { return [&field](const std::string& v) { field = v; }; };
    read(AdIDs::ADMOB, asText(AdIDs::Admob_ID));
    read(AdIDs::APPODEAL, asText(AdIDs::AppodealKey));
    read(AdIDs::XML_LINK, asText(AdIDs::XML_Url));
    read(AdIDs::BACKUP_XML_LINK, asText(AdIDs::Backup_XML_Url));
    read(AdIDs::RESOURCES_XML, asText(AdIDs::Resources_XML_FileName));
    read(AdIDs::XML_ID_PREF, [](const std::string& v) { parseInt(v, AdIDs::Xml_ID); });
    read(AdIDs::IS_PORTRAIT, [](const std::string& v) { parseBool(v, AdIDs::IsPortraitGame); });
    read(AdIDs::NEXT_LEVEL, asText(AdIDs::NextLevel));
    read(AdIDs::NEXT_LEVEL_LOADTIME, [](const std::string& v) { parseFloat(v, AdIDs::NextLevelLoadTime); });
    read(AdIDs::PLAYGAMESERVICES_ID, asText(AdIDs::ClientID));
    read(AdIDs::LEADERBOARD_ID, asText(AdIDs::LeaderBoardID));
    read(AdIDs::GAME_URL, asText(AdIDs::GameUrl));
    read(AdIDs::GAME_NAME, asText(AdIDs::GameName));
    read(AdIDs::GAME_CAPTION, asText(AdIDs::GameCaption));
    read(AdIDs::GAME_ICON_URL, asText(AdIDs::IconURL));
    read(AdIDs::GAME_DESCRIPTION, asText(AdIDs::Description));
    read(AdIDs::GAME_PACKAGE_NAME, asText(AdIDs::GamePackageName));
}

void OrbReadXML::SaveAdDetails() {
    const std::filesystem::path path = assetDir() / "resources" / "EditorDetails.xml";
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        Log::line("EditorDetails: cannot read " + path.string());
        return;
    }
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
    if (!IsInternetAvailable()) {
        world().loadScene(std::string(scenes::MainMenu));
        co_return;
    }
    DownloadWait primary{web(world())->getText(AdIDs::XML_Url)};
    co_await primary;
    if (primary.download->ok() && parseDocument(primary.download->text())) {
        Log::line("null");
    } else {
        DownloadWait backup{web(world())->getText(AdIDs::Backup_XML_Url)};
        co_await backup;
        if (!(backup.download->ok() && parseDocument(backup.download->text()))) LoadLocalXML();
    }
    if (!readAttribute(config("stonevale"), "linkto", gamexmllink)) {
        world().loadScene(std::string(scenes::MainMenu));
        co_return;
    }
    Log::line(gamexmllink);
    startRoutine(LoadXMLData(gamexmllink));
}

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
        DownloadWait again{web(world())->getText(url)};
        co_await again;
        if (!(again.download->ok() && parseDocument(again.download->text()))) LoadLocalXML();
    }
    readDataToVariables();
}

void OrbReadXML::LoadLocalXML() {
    xmlDoc.reset();
    std::string& name = AdIDs::Resources_XML_FileName;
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
        xmlDoc.reset();
    }
}

void OrbReadXML::readDataToVariables() {
    const pugi::xml_node id = config("g" + std::to_string(AdIDs::Xml_ID));
    readAttribute(id, "st", CurrentIDInfo);
    readAttribute(id, "popupst", CurrentIDPopupInfo);
    readAttribute(id, "popupstLeft", CurrentIDLeftPopupInfo);
    readAttribute(id, "popupstRight", CurrentIDRightPopupInfo);

    const pugi::xml_node publisher = config("publisher");
    readAttribute(publisher, "name", PublisherName);
    const pugi::xml_node moreGames = config("MoreGames");
    readAttribute(moreGames, "url", MoreGamesPackageName);
    std::string need;
    if (readAttribute(moreGames, "need", need)) parseBool(need, NeedMoreGames);

    const pugi::xml_node promo = config("promo");
    readAttribute(promo, "ratingpop", ratingpop);
    readAttribute(promo, "startbutton", startbutton);
    readAttribute(config("Promo"), "code", PromoCode);

    Log::line("current id info : " + CurrentIDInfo + " :: " + PromoCode);

    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t cut; (cut = CurrentIDInfo.find('_', start)) != std::string::npos; start = cut + 1)
        fields.push_back(CurrentIDInfo.substr(start, cut - start));
    fields.push_back(CurrentIDInfo.substr(start));
    if (fields[0] == "1") {
        IsMenuAdOn = true;
        KestrelDebug::Log("Menu Ad true");
    }
    if (fields.size() > 1) AppodealData = fields[1];
    if (fields.size() > 2) AdmobXmlData = fields[2];

    const pugi::xml_node pages = config(AdIDs::IsPortraitGame ? "mg1" : "mg2");
    readAttribute(pages, "linkto", MoreGamesURL);
    readAttribute(pages, "exitlinkto", ExitPageURL);

    std::string delay;
    if (readAttribute(config("AdDelay"), "seconds", delay)) parseFloat(delay, AdIDs::AdDelayTime);

    ReadPopupData();

    if (IsMenuAdOn && IsInternetAvailable())
        startRoutine(showMenuAd());
    else
        startLoadNextLevel(AdIDs::NextLevelLoadTime);
}

void OrbReadXML::ReadPopupData() {
    MenuPopup = AdDetails();
    LevelCompletePopup = AdDetails();
    LevelFailPopup = AdDetails();
    fillPopup(MenuPopup, "menupopup");
    startRoutine(saveMenuTextures());
    fillPopup(LevelCompletePopup, "menupopup");
    startRoutine(saveLevelCompleteTextures());
    fillPopup(LevelFailPopup, "levelfailpopup");
    startRoutine(saveLevelFailTextures());
}

Routine OrbReadXML::LoadNextLevel(float waitTime) {
    co_await waitSeconds(waitTime);
    world().loadScene(std::string(scenes::MainMenu));
}

void OrbReadXML::startLoadNextLevel(float waitTime) {
    startRoutine(LoadNextLevel(waitTime));
}

// ---- promo pictures and the menu ad ----

Routine OrbReadXML::saveTextures(AdDetails& record, int steps) {
    for (int i = 0; i < steps; ++i) {
        const PictureStep& step = kPictureSteps[static_cast<std::size_t>(i)];
        DownloadWait picture{web(world())->getPicture(record.*step.url)};
        co_await picture;
        if (picture.download->ok()) record.*step.picture = picture.download->picture();
    }
}

Routine OrbReadXML::saveMenuTextures() {
    return saveTextures(MenuPopup, 6);
}

Routine OrbReadXML::saveLevelCompleteTextures() {
    return saveTextures(LevelCompletePopup, 6);
}

Routine OrbReadXML::saveLevelFailTextures() {
    return saveTextures(LevelFailPopup, 2);
}

Routine OrbReadXML::showMenuAd() {
    if (isMenuAdShown) co_return;
    const pugi::xml_node mpad = config("mpad");
    readAttribute(mpad, AdIDs::IsPortraitGame ? "img1" : "img2", MenuAdImageURL);
    MenuAdTextureurl = MenuAdImageURL;
    readAttribute(mpad, "linkto", Menuadlink);
    DownloadWait picture{web(world())->getPicture(MenuAdImageURL)};
    co_await picture;
    if (!picture.download->ok()) {
        startLoadNextLevel(AdIDs::NextLevelLoadTime);
        co_return;
    }
    MenuAdTexture = picture.download->picture();
    isMenuAdShown = true;
    createObj();
}

void OrbReadXML::createObj() {
    if (world().findFirst<MenuAdButtonHandler>(true)) return;
    SceneObject* ad = world().instantiate("Prefabs/MenuAd");
    if (!ad) return;
    std::vector<MeshRenderer*> parts;
    ad->collectInChildren(parts);
    if (parts.size() < 2) return;
    SceneObject* panel = parts[0]->object();
    SceneObject* close = parts[1]->object();
    panel->localScale = Vec3(width, height, 1.0f);
    parts[0]->material.picture = MenuAdTexture;
    close->localPosition.x = width * 0.5f - close->localScale.x;
}

void OrbReadXML::showMenuAddisplay() {
    createObj();
}

void OrbReadXML::LoadMarketURL() {
    readAttribute(config("mpad"), "linkto", Menuadlink);
    startLoadNextLevel(0);
    if (auto* opener = world().system<UrlOpener>()) opener->open(Menuadlink);
}

void OrbReadXML::CloseMenuAd() {
    startLoadNextLevel(0.5f);
}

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
