# Physics on Bullet: colliders, rigid bodies, the character controller, raycasts and triggers.
list(APPEND PLATFORM_SOURCES
  platform/physics/BoxCollider.cpp
  platform/physics/CapsuleCollider.cpp
  platform/physics/CapsuleQuery.cpp
  platform/physics/CharacterController.cpp
  platform/physics/Collider.cpp
  platform/physics/GroundCollider.cpp
  platform/physics/PhysicsWorld.cpp
  platform/physics/Ray.cpp
  platform/physics/RigidBody.cpp
  platform/physics/SphereCollider.cpp
  platform/physics/Terrain.cpp
  platform/physics/TerrainGrid.cpp
)
