# Sources of src/levels.

# The mission screen and the outcome screens.
list(APPEND GAME_SOURCES
  levels/MissionObj_Script.cpp
  levels/Lev_Incscript.cpp
  levels/LevelEnd.cpp
  levels/Levelfail_.cpp
  levels/ShotStars.cpp
)

# The level behaviours and their shared frame.
list(APPEND GAME_SOURCES
  levels/LevelFrame.cpp
  levels/Level1_script.cpp
  levels/Lev2Script.cpp
  levels/Level3_Script.cpp
  levels/Level4Script.cpp
  levels/Lev5Script.cpp
  levels/Lev6_Script.cpp
  levels/Lev7_Script.cpp
  levels/Lev8_Script.cpp
  levels/Lev9_Script.cpp
  levels/Lev10_Script.cpp
  levels/Lev11_Script.cpp
  levels/Lev12_Script.cpp
  levels/Lev_13_Script.cpp
  levels/Lev_14_script.cpp
  levels/Lev_15_Script.cpp
  levels/Lev_16script.cpp
  levels/Lev_17script.cpp
  levels/Lev_18_Script.cpp
  levels/Lev_19Script.cpp
  levels/Lev_20script.cpp
)
