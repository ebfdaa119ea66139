# The loopback test server (cpp-httplib, test-only) serves the web client's and the config loader's tests.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(dh_test_server STATIC platform/web/TestServer.cpp)
target_include_directories(dh_test_server PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(dh_test_server PUBLIC PkgConfig::HTTPLIB Threads::Threads)
# Its users link the platform (for the PNG encoder); it only needs the headers.
target_include_directories(dh_test_server PRIVATE $<TARGET_PROPERTY:dh_platform,INTERFACE_INCLUDE_DIRECTORIES>)

dinohunt_test(dh_web_tests
  platform/web/WebClientTest.cpp
  platform/web/NetworkTest.cpp
)
target_link_libraries(dh_web_tests PRIVATE dh_test_server)
# Crafted pictures the fuzzer found, and real ones of each JPEG kind, kept with its seeds.
target_compile_definitions(dh_web_tests PRIVATE PICTURE_SEEDS="${CMAKE_SOURCE_DIR}/fuzz/seeds/picture")
