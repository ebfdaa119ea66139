dinohunt_test(dh_levels_outcome_tests levels/OutcomeTest.cpp)
dinohunt_test(dh_levels_tests levels/LevelRun.cpp levels/LevelFrameTest.cpp levels/LevelTimelineTest.cpp
  levels/LevelPlayTest.cpp levels/DisplayRateTest.cpp)
