#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/Routine.h"
#include "promo/AdDetails.h"
#include "promo/OrbMoreGames.h"

namespace dh {

class Texture;

// Reads the ad-setup file and the config document: downloads the all-in-one document, then this
// game's own, falls back to the packaged copy, reads the settings, fetches the promo pictures and
// moves on to the menu promo ad or the menu.
class OrbReadXML : public OrbMoreGames {
public:
    // The config document last loaded; every reader of the promo code selects from it.
    static pugi::xml_document xmlDoc;
    static std::string ratingpop;
    static std::string startbutton;
    static std::string Menuadlink;
    static std::string MenuAdTextureurl;

    bool isMenuAdShown = false;
    std::string gamexmllink;
    std::string CurrentIDInfo;
    std::string CurrentIDPopupInfo;
    std::string CurrentIDLeftPopupInfo;
    std::string CurrentIDRightPopupInfo;
    std::string MenuAdImageURL;
    bool IsMenuAdOn = false;
    std::string AdmobXmlData;
    std::string AppodealData;
    std::shared_ptr<const Texture> MenuAdTexture;
    std::string PublisherName;
    std::string MoreGamesPackageName;
    std::string PromoCode;
    float height = 0;
    float width = 0;
    bool NeedMoreGames = false;
    AdDetails MenuPopup;
    AdDetails LevelFailPopup;
    AdDetails LevelCompletePopup;

    OrbReadXML();

    static bool IsInternetAvailable();
    static void GetAdDetails();
    static void SaveAdDetails();

    Routine LoadXmlAllinone();
    Routine LoadXMLData(std::string url);
    void LoadLocalXML();
    void readDataToVariables();
    void ReadPopupData();
    Routine LoadNextLevel(float waitTime);

    Routine saveMenuTextures();
    Routine saveLevelCompleteTextures();
    Routine saveLevelFailTextures();
    Routine showMenuAd();
    void createObj();
    void showMenuAddisplay();
    void LoadMarketURL();
    void CloseMenuAd();

    // The shared fields back to their first values (a test's fresh run).
    static void ResetShared();

private:
    // Downloads one picture after another into the record; `steps` of the six.
    Routine saveTextures(AdDetails& record, int steps);
    void startLoadNextLevel(float waitTime);
};

} // namespace dh
