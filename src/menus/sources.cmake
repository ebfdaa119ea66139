# Sources of src/menus.
list(APPEND GAME_SOURCES
  menus/AutoLoadMenuScene.cpp
  menus/Dinos_.cpp
  menus/DisableThis.cpp
  menus/Disable_own.cpp
  menus/FPSDisplay.cpp
  menus/GunDetails_script.cpp
  menus/Guns_pop.cpp
  menus/Lightflicker.cpp
  menus/Loading_Scripts.cpp
  menus/MainMenu_Anim.cpp
  menus/MenuPrefs.cpp
  menus/My_Coins.cpp
  menus/Ratestar.cpp
  menus/Rot_test.cpp
  menus/Rotate_Incircle.cpp
  menus/Selected_Gun.cpp
  menus/SettingsPanel.cpp
  menus/Self_Unlock.cpp
  menus/Tittle_Anim.cpp
  menus/Tut_off.cpp
  menus/Ui_Scripts.cpp
  menus/closeBtn.cpp
  menus/popup_Time.cpp
  menus/scalesize.cpp
  menus/suicide.cpp
)
