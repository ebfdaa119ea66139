# Clients of the outside world: analytics, opening web pages.
list(APPEND PLATFORM_SOURCES
  platform/services/Analytics.cpp
  platform/services/AppLifetime.cpp
  platform/services/PlatformPlugin.cpp
  platform/services/UrlOpener.cpp
)
