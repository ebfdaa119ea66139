# Sources of src/dinos.
list(APPEND GAME_SOURCES
  dinos/AttackScript.cpp
  dinos/Attack_Default.cpp
  dinos/Attack_Player.cpp
  dinos/Attacklev5script.cpp
  dinos/ComeAndAttackScript.cpp
  dinos/ControllerView.cpp
  dinos/Default_script.cpp
  dinos/DestroyDino.cpp
  dinos/DinoMotion.cpp
  dinos/Go_Stright.cpp
  dinos/MoveScriptDino.cpp
  dinos/MoveTheir.cpp
  dinos/MoveTowardPlayer_.cpp
  dinos/SceneFaults.cpp
)
