# Sources of src/menus.
list(APPEND GAME_SOURCES)
