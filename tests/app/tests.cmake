dinohunt_test(dh_app_tests app/SimTest.cpp app/SaveTransferTest.cpp support/SmallDisk.cpp)
