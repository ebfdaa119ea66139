dinohunt_test(dh_ui_tests
  platform/ui/UiTest.cpp
  platform/ui/UiListTest.cpp
  platform/ui/OverlayTapTest.cpp
)
