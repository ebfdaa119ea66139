# Remote config and cross-promotion: ad-setup file, config document, promo pictures, popups, bridge.
list(APPEND GAME_SOURCES
  promo/AdDetails.cpp
  promo/AdIDs.cpp
  promo/MenuAdButtonHandler.cpp
  promo/MenuAdDisplay.cpp
  promo/OrbAdsManager.cpp
  promo/OrbMoreGames.cpp
  promo/OrbPopupAd.cpp
  promo/OrbReadXML.cpp
  promo/PictureField.cpp
  promo/PromoXml.cpp
  promo/TouchRay.cpp
)
list(APPEND GAME_PRIVATE_LIBS pugixml::pugixml)
