dinohunt_test(services_tests
  platform/services/AdFillTest.cpp
  platform/services/AdScreenTest.cpp
)

# Uploads against a loopback server; a helper process that the durability test kills.
dinohunt_test(analytics_tests platform/services/AnalyticsUploadTest.cpp)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(analytics_tests PRIVATE PkgConfig::HTTPLIB)
add_executable(analytics_writer platform/services/AnalyticsWriter.cpp)
dinohunt_link(analytics_writer)
add_dependencies(analytics_tests analytics_writer)
target_compile_definitions(analytics_tests PRIVATE ANALYTICS_WRITER="$<TARGET_FILE:analytics_writer>")
