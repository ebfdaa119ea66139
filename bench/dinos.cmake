dinohunt_bench(dinos_bench DinoBench.cpp)
