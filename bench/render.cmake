dinohunt_bench(render_bench RenderBench.cpp ../tests/platform/render/XvfbDisplay.cpp)
target_include_directories(render_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/render)
dinohunt_bench(hunt_render_bench HuntRenderBench.cpp ../tests/platform/render/XvfbDisplay.cpp)
target_include_directories(hunt_render_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/render)
