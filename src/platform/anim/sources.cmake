# Animation: state machines with procedural poses.
list(APPEND PLATFORM_SOURCES
  platform/anim/AnimationSystem.cpp
  platform/anim/Animator.cpp
  platform/anim/AnimatorPose.cpp
  platform/anim/AnimatorState.cpp
)
