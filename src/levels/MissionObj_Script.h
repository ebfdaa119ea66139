#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace dh {

// The mission screen of "GamePlay": previews the level's dinosaurs through its environment's
// mission camera with the mission text, until the start button calls Hunt.
class MissionObj_Script : public Behaviour {
public:
    Ref<SceneObject> GrassMissioncam;
    Ref<SceneObject> missionobj;
    Ref<SceneObject> DesertMissioncam;
    Ref<SceneObject> Snow_Missioncam;
    std::vector<Ref<SceneObject>> dinos;
    std::vector<std::string> Mission_Obj_;

    void onActivate() override;
    void Hunt();
};

} // namespace dh
