/*
 * Holds the class-wide identifiers and settles their values in layers. The build's defaults go in
 * during static initialisation, GetAllIDs then has OrbReadXML read the ad details, and addresses
 * given to the run are laid on top at the end.
 */
#include "promo/AdIDs.h"

#include "core/BuildSettings.h"
#include "promo/OrbReadXML.h"

namespace dh {

std::string AdIDs::Admob_ID;
std::string AdIDs::AppodealKey;
std::string AdIDs::XML_Url;
std::string AdIDs::Backup_XML_Url;
std::string AdIDs::Resources_XML_FileName;
std::int32_t AdIDs::Xml_ID;
bool AdIDs::IsPortraitGame;
std::string AdIDs::NextLevel;
float AdIDs::NextLevelLoadTime;
float AdIDs::AdDelayTime;
std::string AdIDs::ClientID;
std::string AdIDs::LeaderBoardID;
std::string AdIDs::GameUrl;
std::string AdIDs::GameName;
std::string AdIDs::GameCaption;
std::string AdIDs::IconURL;
std::string AdIDs::Description;
std::string AdIDs::GamePackageName;
std::optional<std::pair<std::string, std::string>> AdIDs::RunXmlUrls;

// RunXmlUrls is left alone here, so a pair given to the run outlives a reset and takes effect at
// the next GetAllIDs.
void AdIDs::RestoreDefaults() {
    Admob_ID.clear();
    AppodealKey.clear();
    XML_Url = settings::AllInOneXmlUrl;
    Backup_XML_Url = settings::AllInOneXmlUrl;
    Resources_XML_FileName = settings::LocalXmlResource;
    Xml_ID = 2;
    IsPortraitGame = true;
    NextLevel = "Menu";
    NextLevelLoadTime = 0.5f;
    AdDelayTime = 90;
    ClientID = settings::GameServicesClientId;
    LeaderBoardID = settings::LeaderboardId;
    GameUrl.clear();
    GameName.clear();
    GameCaption.clear();
    IconURL.clear();
    Description.clear();
    GamePackageName = settings::PackageId;
}

namespace {
// Must stay below the definitions above: statics in one source file are initialised in order, so
// the strings exist before they are assigned.
const bool defaultsSet = (AdIDs::RestoreDefaults(), true);
}

void AdIDs::GetAllIDs() {
    OrbReadXML::GetAdDetails();
    // Comes after GetAdDetails so that the run's pair has the last word on both addresses.
    if (RunXmlUrls) {
        XML_Url = RunXmlUrls->first;
        Backup_XML_Url = RunXmlUrls->second;
    }
}

DH_REGISTER(AdIDs) {}

} // namespace dh
