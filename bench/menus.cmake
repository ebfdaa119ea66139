dinohunt_bench(menus_bench MenusBench.cpp)
