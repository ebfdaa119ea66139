#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/render/Material.h"

namespace dh {

class Animator;
class MeshRenderer;
class RigidBody;

// The dinosaur's own health: the bar over its head, the X-ray look of its organs and its death.
class Default_script : public Behaviour {
public:
    std::vector<Ref<SceneObject>> Special_parts; // vital organs, each with a mesh renderer; at least three
    Material BodyTexture;                        // body in normal view
    Material Xraytexture;                        // body in X-ray view
    Ref<SceneObject> Body_Main;                  // carries the body's renderer
    Ref<SceneObject> HealthBar_;                 // fill image; its parent holds the whole bar
    std::int32_t Health_ = 0;                    // hit points; the bar is full at 2
    bool once = false;                           // death already handled
    bool Lev2 = false;                           // at death, start the player's forward walk 2 s later
    bool Lev6 = false;                           // while dying, fall under gravity
    std::int32_t i = 0;                          // the organ shown in X-ray view, chosen at start

    void onStart() override;
    void onFrame() override;
    void Level_2();
    void Levelfail();
    std::string fault() const;

private:
    void look();
    void die();
    void cacheParts();

    Ref<Animator> animator_;
    Ref<RigidBody> body_;
    std::vector<Ref<MeshRenderer>> partRenderers_;
    Ref<SceneObject> cachedBodyMain_;
    Ref<MeshRenderer> bodyRenderer_;
};

} // namespace dh
