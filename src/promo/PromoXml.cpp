/*
 * Turns promo XML text into settings and popup records, with no downloads or timing of its own.
 * Lookups go through first, which yields an empty node when nothing matches, and the value readers
 * write their output only on success. Together this lets callers chain lookups without checks, and
 * a gap in the text leaves the old value standing.
 */
#include "promo/PromoXml.h"

#include <array>
#include <cctype>
#include <cmath>

namespace dh::promoxml {

// Parses into a local document and copies it over only on success, since loading straight into
// `into` would wipe it even when the text is bad.
bool parseDocument(std::string_view text, pugi::xml_document& into) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return false;
    into.reset(doc);
    return true;
}

pugi::xml_node first(const pugi::xml_document& doc, const std::string& path) {
    try {
        return doc.select_node(path.c_str()).node();
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

// XPath names are case-sensitive, so "promo" and "Promo" are two different entries.
pugi::xml_node configEntry(const pugi::xml_document& doc, const std::string& element) {
    return first(doc, "gameconfigs/" + element);
}

bool readAttribute(const pugi::xml_node& node, const char* name, std::string& out) {
    if (!node) return false;
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return false;
    out = a.value();
    return true;
}

bool parseBool(std::string text, bool& out) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 can be.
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
        // `used` must cover the whole text: "12" passes, "12px" stops at 2 of 4 characters and is
        // refused. The range test catches values such as 3000000000, which fit a long long but not
        // the 32-bit result.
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
        // std::stof accepts "inf" and "nan", so the finite test is what keeps them out of the
        // settings.
        if (used != text.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void readAdSetup(std::string_view text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return;
    auto read = [&doc](const char* element, auto&& store) {
        const pugi::xml_node node = first(doc, std::string("adsetup/") + element);
        // An element that is present but empty still counts: it sets a text setting to the empty
        // string.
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

namespace {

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

} // namespace

void readPopup(const pugi::xml_document& doc, const char* element, AdDetails& record) {
    const pugi::xml_node node = configEntry(doc, element);
    // If the entry is missing, each read fails and the record stays untouched.
    for (const auto& a : kPopupAttributes)
        readAttribute(node, a.name, record.*a.field);
}

// "1_x_y" gives "1", "x", "y"; "1_" gives "1" and an empty part.
std::vector<std::string> splitStatus(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t cut; (cut = text.find('_', start)) != std::string::npos; start = cut + 1)
        fields.push_back(text.substr(start, cut - start));
    // The rest after the last "_" is added even when empty, so readGameSettings can use the first
    // part without a size check.
    fields.push_back(text.substr(start));
    return fields;
}

} // namespace dh::promoxml
