# Sources of src/levels.
list(APPEND GAME_SOURCES)
