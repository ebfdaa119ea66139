dinohunt_bench(promo_bench PromoBench.cpp)
target_link_libraries(promo_bench PRIVATE pugixml::pugixml)
# The longest-frame figure needs the loopback test server, which the test suite builds.
if(TARGET dh_test_server)
  target_link_libraries(promo_bench PRIVATE dh_test_server)
  target_compile_definitions(promo_bench PRIVATE DINOHUNT_TEST_SERVER=1)
endif()
