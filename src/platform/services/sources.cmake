# Clients of the outside world: the ad networks and what covers the screen while an ad plays,
# analytics with its durable queue and uploads, opening web pages.
list(APPEND PLATFORM_SOURCES
  platform/services/AdFill.cpp
  platform/services/AdNetworkA.cpp
  platform/services/AdNetworkB.cpp
  platform/services/AdScreen.cpp
  platform/services/Analytics.cpp
  platform/services/AnalyticsQueue.cpp
  platform/services/AnalyticsUpload.cpp
  platform/services/AnalyticsUploader.cpp
  platform/services/AppLifetime.cpp
  platform/services/PlatformPlugin.cpp
  platform/services/UrlOpener.cpp
)
