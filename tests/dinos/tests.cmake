dinohunt_test(dinos_tests
  dinos/DinoWorld.cpp
  dinos/Setups.cpp
  dinos/HealthTest.cpp
  dinos/MovementTest.cpp
  dinos/SceneFaultsTest.cpp
  dinos/TriggerTest.cpp
)
