# Sources of the engine layer; each subsystem folder adds its own list.
list(APPEND PLATFORM_SOURCES
  platform/PrefsStore.cpp
)
