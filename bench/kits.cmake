dinohunt_bench(dh_kits_bench kits/CreatureBench.cpp)
