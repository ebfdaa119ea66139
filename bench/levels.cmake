dinohunt_bench(levels_bench LevelsBench.cpp)
