# Sources of src/gameplay.
list(APPEND GAME_SOURCES
  gameplay/ByName.cpp
)
