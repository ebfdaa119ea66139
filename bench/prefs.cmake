dinohunt_bench(prefs_bench PrefsBench.cpp)
