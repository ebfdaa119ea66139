dinohunt_test(dh_window_tests
  platform/window/GamepadTest.cpp
)
