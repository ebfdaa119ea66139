# Sources of src/core.
list(APPEND CORE_SOURCES
  core/GunCatalogue.cpp
  core/KeyTable.cpp
  core/PrefsJson.cpp
  core/SaveFile.cpp
  core/SceneHelpers.cpp
  core/TouchLayout.cpp
)
