# Sources of src/gameplay.
list(APPEND GAMEPLAY_SOURCES
  gameplay/Bullet_Script.cpp
  gameplay/Check_selGun.cpp
  gameplay/FadeOut.cpp
  gameplay/FireControl.cpp
  gameplay/HuntHud.cpp
  gameplay/KillCam.cpp
  gameplay/LookAtHealth.cpp
  gameplay/RemoveAfter.cpp
  gameplay/SaveReplay.cpp
  gameplay/Script_Main.cpp
  gameplay/Test_UiShoot.cpp
  gameplay/XrayLook.cpp
  gameplay/XrayPalette.cpp
  gameplay/playercontroller.cpp
  gameplay/raycastfire.cpp
)
