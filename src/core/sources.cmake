# Sources of src/core.
list(APPEND CORE_SOURCES
  core/GunCatalogue.cpp
  core/KeyTable.cpp
  core/SceneHelpers.cpp
)
