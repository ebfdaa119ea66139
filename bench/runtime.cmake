dinohunt_bench(runtime_bench RuntimeBench.cpp)
