dinohunt_bench(media_bench MediaBench.cpp)
