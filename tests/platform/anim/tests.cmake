dinohunt_test(dh_anim_tests
  platform/anim/AnimatorTest.cpp
)
