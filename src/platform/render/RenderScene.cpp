#include "platform/render/RenderScene.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GunModel.h"
#include "platform/render/Landscape.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace dh {

namespace {

Colour tint(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

void RenderScene::gatherCameras(World& world) {
    cameras.clear();
    world.visit([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Camera* c : o.getAll<Camera>())
            if (c->enabled()) cameras.push_back(c);
    });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void RenderScene::gather(World& world) {
    gatherCameras(world);
    solid.clear();
    xray.clear();
    lines.clear();
    particles.clear();
    shadows.clear();
    glows.clear();
    std::vector<const BlobShadow*> blobs;
    const Environment* env = nullptr;
    const Landscape* place = nullptr;
    const Light* light = nullptr;
    world.visit([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Component* raw = c.get();
            if (auto* r = dynamic_cast<MeshRenderer*>(raw)) {
                if (!r->visible) continue;
                if (auto mesh = r->mesh(); mesh && !mesh->empty()) {
                    const Mat4 m = o.localToWorld();
                    if (r->material.glow) {
                        const Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
                        const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])),
                                                      glm::length(Vec3(m[2]))});
                        glows.push_back({Vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f)),
                                         glm::length(hi - lo) * 0.5f * scale,
                                         tint(r->material.colour, mesh->colours.empty() ? Colour{} : mesh->colours[0])});
                    }
                    (r->material.xray ? xray : solid).push_back({std::move(mesh), m, &r->material, nullptr, 0});
                }
            } else if (auto* g = dynamic_cast<GunModel*>(raw)) {
                if (g->visible)
                    (g->material.xray ? xray : solid)
                        .push_back({g->mesh(), o.localToWorld(), &g->material, nullptr, 0});
            } else if (auto* l = dynamic_cast<Landscape*>(raw)) {
                const Mat4 m = o.localToWorld();
                for (const auto& chunk : l->chunks())
                    solid.push_back({chunk.near, m, nullptr, chunk.far, chunk.farFrom});
                if (!place) place = l;
            } else if (auto* line = dynamic_cast<LineRenderer*>(raw)) {
                if (line->points.size() >= 2) lines.push_back(line);
            } else if (auto* p = dynamic_cast<ParticleEmitter*>(raw)) {
                if (!p->particles().empty()) particles.push_back(p);
            } else if (auto* b = dynamic_cast<BlobShadow*>(raw)) {
                blobs.push_back(b);
            } else if (auto* e = dynamic_cast<Environment*>(raw)) {
                if (!env) env = e;
            } else if (auto* s = dynamic_cast<Light*>(raw)) {
                if (!light) light = s;
            }
        }
    });
    for (const BlobShadow* b : blobs) {
        const SceneObject& o = *b->object();
        Vec3 centre = o.position();
        if (place) {
            // The landscape's height where the object stands, in the world.
            const SceneObject& ground = *place->object();
            const Vec3 local = glm::inverse(ground.localToWorld()) * glm::vec4(centre, 1.0f);
            centre.y = ground.transformPoint(Vec3(local.x, place->heightAt(local.x, local.z), local.z)).y;
        }
        Vec3 along = o.forward();
        along.y = 0;
        along = glm::length(along) > 1e-4f ? glm::normalize(along) : Vec3(0, 0, 1);
        const Vec3 across(along.z, 0, -along.x);
        const Vec3 scale = o.localScale;
        shadows.push_back({centre + Vec3(0, 0.04f, 0), across * b->size.x * 0.5f * scale.x,
                           along * b->size.y * 0.5f * scale.z, std::clamp(b->strength, 0.0f, 1.0f)});
    }
    environment = SkySettings();
    if (env) {
        environment = env->settings();
    } else if (place) {
        place->palette(environment);
    }
    sun = SunLight();
    if (light) {
        const Vec3 f = light->object()->forward();
        if (glm::length(f) > 1e-6f) sun.direction = glm::normalize(f);
        sun.colour = light->colour;
        sun.intensity = light->intensity;
        sun.ambient = std::clamp(light->ambient, 0.0f, 1.0f);
        sun.saturation = std::clamp(light->saturation, 0.0f, 1.0f);
    } else {
        sun.direction = glm::normalize(sun.direction);
    }
}

} // namespace dh
