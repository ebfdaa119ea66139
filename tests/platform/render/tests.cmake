dinohunt_test(dh_render_tests
  platform/render/ControlsTest.cpp
  platform/render/GlRenderTest.cpp
  platform/render/MeshTest.cpp
  platform/render/RenderSceneTest.cpp
  platform/render/XvfbDisplay.cpp
)
