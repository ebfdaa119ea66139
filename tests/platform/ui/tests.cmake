dinohunt_test(dh_ui_tests
  platform/ui/UiTest.cpp
  platform/ui/OverlayTapTest.cpp
)
