dinohunt_bench(physics_bench PhysicsBench.cpp)
