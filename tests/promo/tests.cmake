dinohunt_test(dh_promo_tests
  promo/PromoWorld.cpp
  promo/AdSetupTest.cpp
  promo/ConfigFlowTest.cpp
  promo/MenuAdTest.cpp
  promo/PopupAndBridgeTest.cpp
)
target_link_libraries(dh_promo_tests PRIVATE dh_test_server pugixml::pugixml)
