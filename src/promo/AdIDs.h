#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/Behaviour.h"

namespace dh {

// The build's identifiers, read from the packaged ad-setup file "EditorDetails" at start-up. Used
// only through these class-wide settings.
class AdIDs : public Behaviour {
public:
    static std::string Admob_ID;
    static std::string AppodealKey;
    static std::string XML_Url;
    static std::string Backup_XML_Url;
    static std::string Resources_XML_FileName;
    static std::int32_t Xml_ID;
    static bool IsPortraitGame;
    static std::string NextLevel;
    static float NextLevelLoadTime;
    static float AdDelayTime;
    static std::string ClientID;
    static std::string LeaderBoardID;
    static std::string GameUrl;
    static std::string GameName;
    static std::string GameCaption;
    static std::string IconURL;
    static std::string Description;
    static std::string GamePackageName;

    // Element names of the ad-setup file.
    static constexpr const char* ADMOB = "AdmobID";
    static constexpr const char* APPODEAL = "AppodealKey";
    static constexpr const char* XML_LINK = "XmlUrl";
    static constexpr const char* BACKUP_XML_LINK = "BackUpXmlUrl";
    static constexpr const char* RESOURCES_XML = "LocalXmlFileName";
    static constexpr const char* XML_ID_PREF = "XmlID";
    static constexpr const char* IS_PORTRAIT = "IsPortraitGame";
    static constexpr const char* NEXT_LEVEL = "NextLevel";
    static constexpr const char* NEXT_LEVEL_LOADTIME = "LevelLoadTime";
    static constexpr const char* AD_DELAY_TIME = "AdDelayTime";
    static constexpr const char* PLAYGAMESERVICES_ID = "ClientID";
    static constexpr const char* LEADERBOARD_ID = "LeaderBoardID";
    static constexpr const char* GAME_URL = "MarketLink";
    static constexpr const char* GAME_NAME = "GameName";
    static constexpr const char* GAME_CAPTION = "GameCaption";
    static constexpr const char* GAME_ICON_URL = "GameIconURL";
    static constexpr const char* GAME_DESCRIPTION = "GameDescription";
    static constexpr const char* GAME_PACKAGE_NAME = "GamePackageName";

    // Config document addresses given to this run (--config-url): first and backup. They win over
    // the build's defaults and the ad-setup file.
    static std::optional<std::pair<std::string, std::string>> RunXmlUrls;

    static void GetAllIDs();
    // Back to the build's defaults (each run of a test starts from them).
    static void RestoreDefaults();
};

} // namespace dh
