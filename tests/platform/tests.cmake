dinohunt_test(platform_tests
  platform/LogTest.cpp
  platform/PrefsStoreTest.cpp
  platform/PrefsPathTest.cpp
  platform/TextTest.cpp
  platform/OutputFileTest.cpp
)

# A separate process that the durability test kills mid-write.
add_executable(prefs_writer platform/PrefsWriter.cpp)
dinohunt_link(prefs_writer)
add_dependencies(platform_tests prefs_writer)
target_compile_definitions(platform_tests PRIVATE PREFS_WRITER="$<TARGET_FILE:prefs_writer>")
include(platform/kits/tests.cmake)

dinohunt_test(dh_runtime_tests
  platform/RuntimeFixtures.cpp
  platform/LifecycleTest.cpp
  platform/PathologicalSceneTest.cpp
  platform/ComponentPoolTest.cpp
  platform/InvokeTest.cpp
  platform/RoutineTest.cpp
  platform/RegistryTest.cpp
  platform/SceneLoaderTest.cpp
  platform/InputTest.cpp
  platform/MathTest.cpp
  platform/FixedStepTest.cpp
  platform/PoseInterpolationTest.cpp
  platform/TransformTest.cpp
  platform/services/UrlOpenerTest.cpp
)
include(platform/physics/tests.cmake)
include(platform/anim/tests.cmake)
include(platform/audio/tests.cmake)
include(platform/ui/tests.cmake)
include(platform/render/tests.cmake)
include(platform/services/tests.cmake)
include(platform/web/tests.cmake)
include(platform/window/tests.cmake)
