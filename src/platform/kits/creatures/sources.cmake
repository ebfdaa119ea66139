# The creature pack: dinosaur species and the builder of their low-poly bodies.
list(APPEND PLATFORM_SOURCES
  platform/kits/creatures/CreatureSpecies.cpp
  platform/kits/creatures/DinoBuilder.cpp
)
