dinohunt_test(core_tests
  core/GunCatalogueTest.cpp
  core/ContractsTest.cpp
)
