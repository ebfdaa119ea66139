# Sources of src/promo.
list(APPEND GAME_SOURCES)
