dinohunt_bench(levels_bench LevelsBench.cpp ${CMAKE_SOURCE_DIR}/src/app/Bot.cpp
  ${CMAKE_SOURCE_DIR}/src/app/DinoThreat.cpp)
