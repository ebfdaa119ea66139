dinohunt_bench(runtime_bench RuntimeBench.cpp PlainTicker.cpp)
# The launch and resident-set benchmarks run the game binary.
add_dependencies(runtime_bench dinohunt)
