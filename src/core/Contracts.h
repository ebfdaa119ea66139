#pragma once
#include <cstdint>
#include <vector>

#include "platform/Contract.h"
#include "platform/kits/weapons/LadderTrigger.h"

// Every type, field and operation that one of the game's folders reaches in another folder by name,
// declared once here and checked against the registry (tests/core/ContractsTest.cpp, and debug
// builds at start-up). One namespace per type, named as the type; see /work/notes/contracts.md.
namespace dh::contract {

// Level behaviours, enabled by the gameplay controller's level table and driven by the shot.
namespace Level1_script { inline const TypeName type{"Level1_script"}; }
namespace Lev2Script { inline const TypeName type{"Lev2Script"}; }
namespace Level3_Script {
inline const TypeName type{"Level3_Script"};
inline const OpName AttackBoth{type, "AttackBoth"};
} // namespace Level3_Script
namespace Level4Script { inline const TypeName type{"Level4Script"}; }
namespace Lev5Script { inline const TypeName type{"Lev5Script"}; }
namespace Lev6_Script { inline const TypeName type{"Lev6_Script"}; }
namespace Lev7_Script { inline const TypeName type{"Lev7_Script"}; }
namespace Lev8_Script { inline const TypeName type{"Lev8_Script"}; }
namespace Lev9_Script { inline const TypeName type{"Lev9_Script"}; }
namespace Lev10_Script {
inline const TypeName type{"Lev10_Script"};
inline const FieldName<bool> can_Attack{type, "can_Attack"};
inline const OpName Attck_first{type, "Attck_first"};
inline const OpName Attck_first2{type, "Attck_first2"};
} // namespace Lev10_Script
namespace Lev11_Script {
inline const TypeName type{"Lev11_Script"};
inline const OpName Go_Dinos{type, "Go_Dinos"};
} // namespace Lev11_Script
namespace Lev12_Script { inline const TypeName type{"Lev12_Script"}; }
namespace Lev_13_Script { inline const TypeName type{"Lev_13_Script"}; }
namespace Lev_14_script {
inline const TypeName type{"Lev_14_script"};
inline const FieldName<Ref<SceneObject>> Dino3{type, "Dino3"};
} // namespace Lev_14_script
namespace Lev_15_Script {
inline const TypeName type{"Lev_15_Script"};
inline const FieldName<Ref<SceneObject>> Dino4{type, "Dino4"};
inline const FieldName<Ref<SceneObject>> Dino5{type, "Dino5"};
} // namespace Lev_15_Script
namespace Lev_16script {
inline const TypeName type{"Lev_16script"};
inline const FieldName<Ref<SceneObject>> Dino4{type, "Dino4"};
inline const FieldName<Ref<SceneObject>> Dino5{type, "Dino5"};
inline const FieldName<Ref<SceneObject>> Dino6{type, "Dino6"};
inline const FieldName<Ref<SceneObject>> Ref_pos{type, "Ref_pos"};
inline const FieldName<bool> Second_Type{type, "Second_Type"};
} // namespace Lev_16script
namespace Lev_17script { inline const TypeName type{"Lev_17script"}; }
namespace Lev_18_Script { inline const TypeName type{"Lev_18_Script"}; }
namespace Lev_19Script { inline const TypeName type{"Lev_19Script"}; }
namespace Lev_20script {
inline const TypeName type{"Lev_20script"};
inline const FieldName<std::vector<Ref<SceneObject>>> Dinos_{type, "Dinos_"};
inline const FieldName<bool> attack{type, "attack"};
} // namespace Lev_20script

// Dinosaur behaviours, reached by the shot and by the levels.
namespace Attack_Default {
inline const TypeName type{"Attack_Default"};
inline const FieldName<Ref<SceneObject>> Gob_player{type, "Gob_player"};
inline const FieldName<float> attackspeed{type, "attackspeed"};
} // namespace Attack_Default
namespace Attack_Player { inline const TypeName type{"Attack_Player"}; }
namespace Default_script {
inline const TypeName type{"Default_script"};
inline const FieldName<Ref<SceneObject>> HealthBar_{type, "HealthBar_"};
inline const FieldName<std::int32_t> Health_{type, "Health_"};
} // namespace Default_script
namespace MoveScriptDino { inline const TypeName type{"MoveScriptDino"}; }
namespace DestroyDino { inline const TypeName type{"DestroyDino"}; }

// The gameplay controller and the player, as the dinosaurs see them.
namespace Script_Main {
inline const TypeName type{"Script_Main"};
inline const FieldName<Ref<SceneObject>> I_Am_Bullet{type, "I_Am_Bullet"};
inline const FieldName<bool> X_ray_Node{type, "X_ray_Node"};
inline const FieldName<Ref<SceneObject>> Player_ref{type, "Player_ref"};
inline const FieldName<Ref<SceneObject>> LevelEnd_{type, "LevelEnd_"};
inline const FieldName<std::int32_t> IAmDead{type, "IAmDead"};
inline const FieldName<Ref<SceneObject>> LevelCmplt_Ui{type, "LevelCmplt_Ui"};
inline const OpName LevelFail_Uifun{type, "LevelFail_Uifun"};
// The bot's buttons: the X-ray view and the next gun.
inline const OpName Xary_{type, "Xary_"};
inline const OpName Change_Gun_Fun{type, "Change_Gun_Fun"};
} // namespace Script_Main

// The mission screen's start button, as the bot presses it.
namespace MissionObj_Script {
inline const TypeName type{"MissionObj_Script"};
inline const OpName Hunt{type, "Hunt"};
} // namespace MissionObj_Script

// The level-complete screen, told by the rate stars whether the rating may go to the store.
namespace Lev_Incscript {
inline const TypeName type{"Lev_Incscript"};
inline const FieldName<bool> ucanrate{type, "ucanrate"};
} // namespace Lev_Incscript
namespace playercontroller {
inline const TypeName type{"playercontroller"};
inline const FieldName<bool> PlayerInput_Val{type, "PlayerInput_Val"};
// The ladder kit's climber: the fields a ladder writes into whoever climbs it.
inline const FieldName<bool> climbladder{type, LadderTrigger::climbLadder};
inline const FieldName<Vec3> ladderposition{type, LadderTrigger::ladderPosition};
inline const FieldName<Vec3> ladderforward{type, LadderTrigger::ladderForward};
inline const FieldName<Vec3> climbdirection{type, LadderTrigger::climbDirectionField};
} // namespace playercontroller

// The weapons kit's camera, kicked by the player's hurt.
namespace CameraRotation {
inline const TypeName type{"CameraRotation"};
inline const OpName dorecoil{type, "dorecoil", ArgKind::Float};
} // namespace CameraRotation

// The start scene's config loader, as the start-up behaviour sees it: once the menu promo ad is
// built, its own buttons lead on to the menu.
namespace OrbAdsManager {
inline const TypeName type{"OrbAdsManager"};
inline const FieldName<bool> isMenuAdShown{type, "isMenuAdShown"};
} // namespace OrbAdsManager

// The ad manager, as the levels, the loading screen, the controller and the menu call it.
namespace AdsScript {
inline const TypeName type{"AdsScript"};
inline const FieldName<bool> CoinsEnabled{type, "CoinsEnabled"};
inline const OpName ShowInterstitial{type, "ShowInterstitial"};
inline const OpName ShowRewardBasedVideo{type, "ShowRewardBasedVideo"};
} // namespace AdsScript

// The menu's controller, as the ad side pays a counted video: the flag cleared first, then the count.
namespace Ui_Scripts {
inline const TypeName type{"Ui_Scripts"};
inline const FieldName<bool> once{type, "once"};
inline const OpName Watch_A_Video{type, "Watch_A_Video"};
} // namespace Ui_Scripts

// The weapons kit's guns, one per kind of the gun catalogue.
namespace Generic { inline const TypeName type{"Generic"}; }
namespace Shotgun { inline const TypeName type{"Shotgun"}; }
namespace Sniper { inline const TypeName type{"Sniper"}; }
namespace Thumper { inline const TypeName type{"Thumper"}; }
namespace MiniGun { inline const TypeName type{"MiniGun"}; }
namespace Slugger { inline const TypeName type{"Slugger"}; }

} // namespace dh::contract
