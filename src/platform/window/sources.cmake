# The SDL window, its GLES context, the frame loop and desktop and touch input.
list(APPEND PLATFORM_SOURCES
  platform/window/GamepadPump.cpp
  platform/window/GlContext.cpp
  platform/window/InputPump.cpp
  platform/window/OnScreenControls.cpp
  platform/window/Window.cpp
)
