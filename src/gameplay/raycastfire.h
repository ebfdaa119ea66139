#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/kits/weapons/GunShotListener.h"

namespace dh {

struct RaycastHit;

// The shot of a gun: the kit gun calls it once per real shot. It casts the gun's rays, sorts what
// they hit on a dinosaur into kill shots (bullet camera) and body hits, runs the one-shot level
// hooks set on this gun and ends the X-ray view. Every frame it names the body zone under the aim.
class raycastfire : public Behaviour, public GunShotListener {
public:
    float force = 0;
    float damage = 1;
    float range = 100;
    std::int32_t mask = -1; // layer bits; -1 is every layer
    std::int32_t projectilecount = 1;
    float inaccuracy = 0;
    TemplateRef lineprefab;
    Ref<SceneObject> currentmuzzle;
    TemplateRef impactnormal;
    TemplateRef impactconcrete;
    TemplateRef impactwood;
    TemplateRef impactblood;
    TemplateRef impactwater;
    TemplateRef impactmetal;
    TemplateRef impactglass;
    TemplateRef impactmelee;
    TemplateRef impactnodecal;
    Ref<SceneObject> _DinoPart;
    TemplateRef Bullet_;
    Ref<SceneObject> GunInst_place;
    TemplateRef Blood1;
    TemplateRef Blood2;
    bool Ui_ = false;
    Ref<SceneObject> Bodyshot;
    Ref<SceneObject> headshot;
    Ref<SceneObject> heartshot;
    Ref<SceneObject> lungshot;
    Ref<SceneObject> brainshot;
    bool Level3 = false;
    bool Level10 = false;
    bool Lev11 = false;
    bool Lev14 = false;
    bool Lev15 = false;
    bool Lev16 = false;
    bool Lev20 = false;

    void fire();
    void firebullet();
    void onGunShot() override { fire(); }
    void onFrame() override;

private:
    void runLevelHooks();
    Vec3 aimDirection();
    void killShot(const RaycastHit& hit, bool xrayOn, const std::string& zone);
    void bodyHit(const RaycastHit& hit);
};

} // namespace dh
