dinohunt_test(dh_app_tests app/SimTest.cpp app/SaveTransferTest.cpp app/ReplayTest.cpp app/PlayerSettingsTest.cpp)
