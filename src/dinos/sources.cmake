# Sources of src/dinos.
list(APPEND GAME_SOURCES)
