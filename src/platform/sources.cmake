# Sources of the engine layer. Subsystem folders list theirs in their own sources.cmake.
list(APPEND PLATFORM_SOURCES
  platform/Assets.cpp
  platform/Behaviour.cpp
  platform/Component.cpp
  platform/FixedStep.cpp
  platform/Input.cpp
  platform/InvokeQueue.cpp
  platform/Log.cpp
  platform/Math.cpp
  platform/OutputFile.cpp
  platform/PrefsStore.cpp
  platform/Registry.cpp
  platform/Routine.cpp
  platform/SceneLoader.cpp
  platform/SceneObject.cpp
  platform/Text.cpp
  platform/World.cpp
)
include(platform/render/sources.cmake)
include(platform/services/sources.cmake)
include(platform/kits/weapons/sources.cmake)
include(platform/physics/sources.cmake)
include(platform/window/sources.cmake)
include(platform/kits/creatures/sources.cmake)
include(platform/anim/sources.cmake)
include(platform/audio/sources.cmake)
include(platform/ui/sources.cmake)
