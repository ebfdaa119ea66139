dinohunt_test(dh_audio_tests
  platform/audio/AudioTest.cpp
  platform/audio/MixerTest.cpp
)
