#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace dh {

class SceneObject;

// A low-poly gun for the first-person view, of one of the weapons kit's kinds: "Generic" (a rifle),
// "Shotgun", "Sniper" (with a scope), "Thumper" (a grenade launcher), "MiniGun" (six barrels) or
// "Slugger" (a heavy rifle). The hand holds it at the object's origin and the barrel points along
// its forward; `flash` (the gun's muzzle-flash object) is moved to the muzzle when it is created.
//   {"type": "GunModel", "kind": "Sniper", "metal": [0.2, 0.21, 0.23], "flash": "Player/Guns/Gun3/Flash"}
class GunModel : public Component {
public:
    std::string kind = "Generic";
    Colour metal{0.3f, 0.31f, 0.33f, 1};
    Colour wood{0.42f, 0.26f, 0.14f, 1};
    Ref<SceneObject> flash;
    Material material;
    bool visible = true;

    // The mesh in the object's space, built on first use.
    const std::shared_ptr<const Mesh>& mesh() const;
    // Where the barrel ends, in the object's space.
    Vec3 muzzle() const;

    void onCreate() override;
    std::string validate() const override;
    static bool knownKind(const std::string& kind);
    // A starburst for muzzle flashes, pointing along +Z; draw it unlit.
    static Mesh flashMesh(float length, Colour colour);

private:
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable std::string builtKind_;
};

} // namespace dh
