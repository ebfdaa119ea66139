#include "platform/kits/creatures/DinoBuilder.h"

#include <algorithm>
#include <map>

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
} // namespace

void DinoBuilder::build() {
    const CreatureSpecies* s = CreatureSpecies::find(species);
    if (!s) {
        Log::line("DinoBuilder: '" + object()->path() + "' has no species '" + species + "'");
        return;
    }
    // A part may be made of several shapes; they become one mesh.
    std::map<std::string, Mesh> meshes;
    for (const auto& part : s->parts)
        meshes[part.path].append(CreatureSpecies::buildPart(part, colour));

    skin_.clear();
    body_.reset();
    for (auto& [path, mesh] : meshes) {
        SceneObject* o = object()->findChild(path);
        if (!o) continue;
        MeshRenderer* r = o->get<MeshRenderer>();
        if (!r) r = o->add<MeshRenderer>();
        r->setMesh(std::move(mesh));
        if (path == bodyPart) body_ = r;
    }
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
    build();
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
