#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/Log.h"
#include "promo/AdDetails.h"
#include "promo/AdIDs.h"
#include "promo/KestrelDebug.h"

// The promo code's two XML readers, apart from the downloads and routines around them, so that
// they can be run on any text: the ad-setup file and the config document.
namespace dh::promoxml {

// Parses XML text into `into`. Text that is not well-formed leaves `into` as it was.
bool parseDocument(std::string_view text, pugi::xml_document& into);
// The first match of an XPath in a document; none for a path pugixml refuses.
pugi::xml_node first(const pugi::xml_document& doc, const std::string& path);
// The config document's entry `element` (under its root "gameconfigs").
pugi::xml_node configEntry(const pugi::xml_document& doc, const std::string& element);
// Copies an attribute of the element into `out` when both exist; false leaves `out` unchanged.
bool readAttribute(const pugi::xml_node& node, const char* name, std::string& out);

// Each of these leaves `out` unchanged (false) when the text is not such a value.
// "true" or "false", letter case ignored.
bool parseBool(std::string text, bool& out);
bool parseInt(const std::string& text, std::int32_t& out);
bool parseFloat(const std::string& text, float& out);

// Reads an ad-setup file's text into AdIDs' settings. An element the file lacks, or a number or
// switch it gives unreadably, leaves the setting as it was; so does text that is not XML.
void readAdSetup(std::string_view text);

// One popup's links and picture URLs from the config document's entry `element`.
void readPopup(const pugi::xml_document& doc, const char* element, AdDetails& record);

// The parts of a "_"-separated status text ("1_x_y"); at least one, maybe empty.
std::vector<std::string> splitStatus(const std::string& text);

// This game's settings from the config document into the promo reader `r` (a template only so
// that the fuzzer can give a stand-in with the same fields): its own entry g<Xml_ID>, the
// publisher, more games, the promo switches, the status fields, the more-games pages and the ad
// delay. A value the document lacks leaves its field as it was.
template <class Reader>
void readGameSettings(const pugi::xml_document& doc, Reader& r) {
    const pugi::xml_node id = configEntry(doc, "g" + std::to_string(AdIDs::Xml_ID));
    readAttribute(id, "st", r.CurrentIDInfo);
    readAttribute(id, "popupst", r.CurrentIDPopupInfo);
    readAttribute(id, "popupstLeft", r.CurrentIDLeftPopupInfo);
    readAttribute(id, "popupstRight", r.CurrentIDRightPopupInfo);

    readAttribute(configEntry(doc, "publisher"), "name", r.PublisherName);
    const pugi::xml_node moreGames = configEntry(doc, "MoreGames");
    readAttribute(moreGames, "url", r.MoreGamesPackageName);
    std::string need;
    if (readAttribute(moreGames, "need", need)) parseBool(need, r.NeedMoreGames);

    const pugi::xml_node promo = configEntry(doc, "promo");
    readAttribute(promo, "ratingpop", r.ratingpop);
    readAttribute(promo, "startbutton", r.startbutton);
    readAttribute(configEntry(doc, "Promo"), "code", r.PromoCode);

    Log::line("current id info : " + r.CurrentIDInfo + " :: " + r.PromoCode);

    const std::vector<std::string> fields = splitStatus(r.CurrentIDInfo);
    if (fields[0] == "1") {
        r.IsMenuAdOn = true;
        KestrelDebug::Log("Menu Ad true");
    }
    if (fields.size() > 1) r.AppodealData = fields[1];
    if (fields.size() > 2) r.AdmobXmlData = fields[2];

    const pugi::xml_node pages = configEntry(doc, AdIDs::IsPortraitGame ? "mg1" : "mg2");
    readAttribute(pages, "linkto", r.MoreGamesURL);
    readAttribute(pages, "exitlinkto", r.ExitPageURL);

    std::string delay;
    if (readAttribute(configEntry(doc, "AdDelay"), "seconds", delay)) parseFloat(delay, AdIDs::AdDelayTime);
}

} // namespace dh::promoxml
