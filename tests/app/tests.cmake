dinohunt_test(dh_app_tests app/SimTest.cpp app/SaveTransferTest.cpp app/ReplayTest.cpp app/PlayerSettingsTest.cpp
  app/ReplayNetworkTest.cpp)
target_link_libraries(dh_app_tests PRIVATE dh_test_server)
