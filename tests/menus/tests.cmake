dinohunt_test(dh_menus_tests
  menus/MenuFixture.cpp
  menus/MenuFlowTest.cpp
  menus/ShopTest.cpp
  menus/LevelSelectTest.cpp
  menus/LoadingTest.cpp
  menus/SmallBehavioursTest.cpp
)
