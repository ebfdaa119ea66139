# gameplay_tests: the gameplay folder alone, built with stand-ins for the level, dinosaur and ad
# behaviours that it reaches by name, so every by-name contract is checked against recorded calls.
function(gameplay_unit_tests name)
  add_executable(${name} $<TARGET_OBJECTS:dh_core_objects> $<TARGET_OBJECTS:dh_gameplay_objects> ${ARGN})
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,dh_platform>" GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${DINOHUNT_TEST_ENV}")
endfunction()

gameplay_unit_tests(gameplay_tests
  gameplay/Standins.cpp
  gameplay/HuntFixture.cpp
  gameplay/RangeFixture.cpp
  gameplay/AutoFireTest.cpp
  gameplay/ControllerTest.cpp
  gameplay/LoadoutTest.cpp
  gameplay/ShotTest.cpp
  gameplay/BulletTest.cpp
  gameplay/PlayerTest.cpp
  gameplay/FadeOutTest.cpp
)

# gameplay_scene_tests: the whole game, on the real "GamePlay" scene and through dinohunt sim.
dinohunt_test(gameplay_scene_tests
  gameplay/GamePlaySceneTest.cpp
  menus/ScreenFit.cpp
)
