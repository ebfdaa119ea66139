dinohunt_test(dh_kits_tests
  platform/kits/CreatureTemplatesTest.cpp
  platform/kits/KitGunTest.cpp
  platform/kits/LadderTriggerTest.cpp
  platform/kits/LookTest.cpp
  platform/kits/WeaponSelectorTest.cpp
)
