# The first-person weapons kit: guns of six kinds, weapon slots, body and camera look, ladders.
list(APPEND PLATFORM_SOURCES
  platform/kits/weapons/CameraRotation.cpp
  platform/kits/weapons/Generic.cpp
  platform/kits/weapons/KitGun.cpp
  platform/kits/weapons/LadderTrigger.cpp
  platform/kits/weapons/MiniGun.cpp
  platform/kits/weapons/PlayerRotation.cpp
  platform/kits/weapons/Shotgun.cpp
  platform/kits/weapons/Slugger.cpp
  platform/kits/weapons/Sniper.cpp
  platform/kits/weapons/Thumper.cpp
  platform/kits/weapons/WeaponSelector.cpp
)
