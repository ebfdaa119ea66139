#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

class KitGun;
class raycastfire;

// The hunt's heads-up marks, drawn over the HUD canvas: the crosshair (its gap shows the spread
// of the gun in hand), the zone word beside it, the sniper's scope while aiming, the rounds of the
// gun in hand, a hit marker while the body-hit indicator shows, a cue toward each dinosaur closing
// in, a red edge at low health and a caption during a scripted forward walk. It only reads the
// game's state.
class HuntHud : public Behaviour {
public:
    Ref<SceneObject> aimLabel;  // the shot's aim label: its text names the zone under the aim
    Ref<SceneObject> caption;   // the zone word shows while this is active
    Ref<SceneObject> hitMarker; // the body-hit indicator
    float dangerRange = 30;     // metres: a dinosaur closing in nearer than this gets a cue
    float lowHealth = 0.35f;    // share of the maximum health below which the edges pulse
    std::string walkCaption = "ON THE MOVE: THE HUNT GOES ON AHEAD";

    void onFrame() override;
    void onDrawGui() override;

private:
    struct Closing {
        Ref<SceneObject> dino;
        float distance = 0;
        bool closing = false;
    };
    void drawCrosshair(Vec2 centre, float gap, float u) const;
    void drawZoneWord(Vec2 at, float u, bool xray) const;
    void drawScope(Vec2 screen, float u) const;
    void drawRounds(const KitGun& gun, Vec2 screen, float u) const;
    void drawHitMarker(Vec2 centre, float gap, float u) const;
    void drawDanger(Vec2 screen, float u) const;
    void drawLowHealth(Vec2 screen, float u) const;
    void drawWalkCaption(Vec2 screen, float u) const;

    std::vector<Closing> closing_;
    double markerSince_ = -1;
};

} // namespace dh
