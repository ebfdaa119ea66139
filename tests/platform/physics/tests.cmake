dinohunt_test(dh_physics_tests
  platform/physics/CharacterControllerTest.cpp
  platform/physics/PhysicsFixture.cpp
  platform/physics/PhysicsSceneTest.cpp
  platform/physics/RaycastTest.cpp
  platform/physics/RigidBodyTest.cpp
  platform/physics/TriggerTest.cpp
)
