# Sources of src/ads: the ad manager, the rewarded-video panels and analytics start-up.
list(APPEND GAME_SOURCES
  ads/AdPanel.cpp
  ads/AdsScript.cpp
  ads/AnalyticsScript.cpp
  ads/VideoReward.cpp
  ads/adsdisplay1.cpp
  ads/adsdisplay2.cpp
  ads/adsdisplay3.cpp
  ads/adsdisplay4.cpp
)
