// The config document reader on arbitrary text, as a download from anywhere would reach it: the
// document parsed, then this game's settings and the popups read from it, for both orientations.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "promo/AdIDs.h"
#include "promo/PromoXml.h"

namespace {

// The promo reader's fields that the settings are read into.
struct Reader {
    std::string CurrentIDInfo, CurrentIDPopupInfo, CurrentIDLeftPopupInfo, CurrentIDRightPopupInfo;
    std::string PublisherName, MoreGamesPackageName;
    bool NeedMoreGames = false;
    std::string ratingpop = "false", startbutton = "false", PromoCode;
    bool IsMenuAdOn = false;
    std::string AppodealData, AdmobXmlData, MoreGamesURL, ExitPageURL;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dh::Log::setEcho(false);
    pugi::xml_document doc;
    if (dh::promoxml::parseDocument(std::string_view(reinterpret_cast<const char*>(data), size), doc)) {
        for (const bool portrait : {true, false}) {
            dh::AdIDs::RestoreDefaults();
            dh::AdIDs::IsPortraitGame = portrait;
            Reader reader;
            dh::promoxml::readGameSettings(doc, reader);
            dh::AdDetails popup;
            for (const char* element : {"menupopup", "levelfailpopup"})
                dh::promoxml::readPopup(doc, element, popup);
        }
    }
    dh::Log::clear();
    return 0;
}
