dinohunt_test(services_tests
  platform/services/AdFillTest.cpp
  platform/services/AdScreenTest.cpp
)
