dinohunt_test(ads_tests
  ads/AdsWorld.cpp
  ads/AdsScriptTest.cpp
  ads/AdPanelTest.cpp
  ads/AnalyticsScriptTest.cpp
  ads/ShopVideoTest.cpp
)
