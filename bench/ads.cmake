dinohunt_bench(ads_bench AdsBench.cpp)
