# Audio: synthesised clips, sources and listener, the null and SDL backends.
list(APPEND PLATFORM_SOURCES
  platform/audio/AudioBackend.cpp
  platform/audio/AudioClip.cpp
  platform/audio/AudioListener.cpp
  platform/audio/AudioMixer.cpp
  platform/audio/AudioSource.cpp
  platform/audio/AudioSystem.cpp
  platform/audio/ClipLibrary.cpp
  platform/audio/NullAudioBackend.cpp
  platform/audio/SdlAudioBackend.cpp
)
