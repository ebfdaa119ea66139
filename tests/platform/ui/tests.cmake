dinohunt_test(dh_ui_tests
  platform/ui/UiTest.cpp
)
