#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace dh {

class MeshRenderer;

// Builds a dinosaur's low-poly body when its object is created: for every part of its species
// (CreatureSpecies) it gives the part object a mesh renderer with that part's mesh, painted from
// `colour`; the organs' renderers glow and start off (the X-ray view turns them on). Then, every frame, the
// skin parts take the body part's material, so a material change on the body (the X-ray look)
// covers the whole animal. It also tells the physics that dinosaurs (CreatureSpecies::layer) pass
// through one another. A template naming an unknown species, or
// missing one of the species' part objects, is refused at load.
class DinoBuilder : public Behaviour {
public:
    std::string species;
    Colour colour{0.42f, 0.5f, 0.3f, 1.0f};
    std::string bodyPart = "Body"; // the part whose material the other skin parts follow

    // Hangs the meshes on the parts (again); done while the scene loads, or by onCreate for one made
    // later or repainted since. Dinosaurs of one species and colour share their meshes, built once.
    void build();
    bool built() const { return built_; }

    void onCreate() override;
    void onFrame() override;
    std::string validate() const override;

private:
    bool built_ = false;
    struct Look {
        std::string species;
        Colour colour;
        std::string bodyPart;
    } builtAs_;
    Ref<MeshRenderer> body_;
    std::vector<Ref<MeshRenderer>> skin_;
};

} // namespace dh
