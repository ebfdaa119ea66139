dinohunt_bench(render_bench RenderBench.cpp ../tests/platform/render/XvfbDisplay.cpp)
target_include_directories(render_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/render)
dinohunt_bench(hunt_render_bench HuntRenderBench.cpp ../tests/platform/render/XvfbDisplay.cpp)
target_include_directories(hunt_render_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/render)
# The floor that render_bench's launch figures are ratios to: SDL2 and GLES only.
add_executable(bare_window BareWindow.cpp)
target_link_libraries(bare_window PRIVATE SDL2::SDL2 PkgConfig::GLES)
add_dependencies(render_bench bare_window dinohunt)
target_compile_definitions(render_bench PRIVATE BARE_WINDOW_BINARY="$<TARGET_FILE:bare_window>")
