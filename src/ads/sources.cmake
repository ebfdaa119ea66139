# Sources of src/ads.
list(APPEND GAME_SOURCES)
