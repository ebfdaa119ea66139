#include "platform/kits/creatures/DinoBuilder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/kits/creatures/CreatureSpecies.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

namespace dh {

namespace {
bool sameMaterial(const Material& a, const Material& b) {
    return a.colour == b.colour && a.texture == b.texture && a.xray == b.xray && a.unlit == b.unlit &&
           a.picture == b.picture;
}

// A part may be made of several shapes; they become one mesh.
using PartMeshes = std::map<std::string, std::shared_ptr<const Mesh>>;

// Every dinosaur of one species and colour wears the same meshes, so they are built once and shared
// (the renderer then uploads them once too); nothing changes a mesh after it is built.
const PartMeshes& partMeshes(const CreatureSpecies& s, Colour colour) {
    static std::mutex guard;
    static std::map<std::tuple<std::string, float, float, float, float>, PartMeshes> built;
    std::lock_guard lock(guard);
    auto [it, fresh] = built.try_emplace({s.name, colour.r, colour.g, colour.b, colour.a});
    if (fresh) {
        std::map<std::string, Mesh> meshes;
        for (const auto& part : s.parts)
            meshes[part.path].append(CreatureSpecies::buildPart(part, colour));
        for (auto& [path, mesh] : meshes)
            it->second.emplace(path, std::make_shared<const Mesh>(std::move(mesh)));
    }
    return it->second;
}

// Dresses every dinosaur of a new scene that is still switched off while the scene loads: a level
// switches its herd on wave by wave, and each wave's frame would otherwise stall on hanging the
// meshes. Renderers on an inactive object stay out of every list until it is switched on.
class CreatureMeshes : public WorldSystem {
public:
    void sceneLoaded(World& world) override {
        world.visit([](SceneObject& o) {
            for (DinoBuilder* b : o.getAll<DinoBuilder>())
                if (!b->built()) b->build();
        });
    }
};

const bool creatureMeshesRegistered =
    World::registerSystem(typeid(CreatureMeshes), [] { return std::make_unique<CreatureMeshes>(); });
} // namespace

void DinoBuilder::build() {
    const CreatureSpecies* s = CreatureSpecies::find(species);
    if (!s) {
        Log::line("DinoBuilder: '" + object()->path() + "' has no species '" + species + "'");
        return;
    }
    skin_.clear();
    body_.reset();
    for (const auto& [path, mesh] : partMeshes(*s, colour)) {
        SceneObject* o = object()->findChild(path);
        if (!o) continue;
        MeshRenderer* r = o->get<MeshRenderer>();
        if (!r) r = o->add<MeshRenderer>();
        r->setMesh(mesh);
        if (path == bodyPart) body_ = r;
    }
    builtAs_ = {species, colour, bodyPart};
    // Organs show only in the X-ray view, which turns their renderers on.
    for (const auto& part : s->parts)
        if (!part.skin())
            if (SceneObject* o = object()->findChild(part.path))
                if (MeshRenderer* r = o->get<MeshRenderer>()) {
                    r->material.glow = true;
                    r->setEnabled(false);
                }
    for (const auto& part : s->parts)
        if (part.skin() && part.path != bodyPart)
            if (SceneObject* o = object()->findChild(part.path))
                if (MeshRenderer* r = o->get<MeshRenderer>();
                    r && std::find(skin_.begin(), skin_.end(), Ref<MeshRenderer>(r)) == skin_.end())
                    skin_.emplace_back(r);
    built_ = true;
}

void DinoBuilder::onCreate() {
    // Dressed while the scene loaded, unless it was repainted since.
    if (!built_ || builtAs_.species != species || builtAs_.colour != colour || builtAs_.bodyPart != bodyPart) build();
}

void DinoBuilder::onFrame() {
    MeshRenderer* body = body_.get();
    if (!body) return;
    for (const auto& part : skin_)
        if (MeshRenderer* r = part.get(); r && !sameMaterial(r->material, body->material))
            r->material = body->material;
}

std::string DinoBuilder::validate() const {
    const CreatureSpecies* s = CreatureSpecies::find(species);
    if (!s) return "species: unknown species '" + species + "' (known: " + CreatureSpecies::names() + ")";
    for (const auto& part : s->parts)
        if (!object()->findChild(part.path))
            return "species: " + species + " needs a part object '" + part.path + "'";
    return {};
}

DH_REGISTER(DinoBuilder) {
    t.field("species", &DinoBuilder::species)
        .field("colour", &DinoBuilder::colour)
        .field("bodyPart", &DinoBuilder::bodyPart);
}

} // namespace dh
