#include "platform/render/RenderScene.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Landscape.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace dh {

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
                if (auto mesh = r->mesh(); mesh && !mesh->empty())
                    (r->material.xray ? xray : solid)
                        .push_back({std::move(mesh), o.localToWorld(), &r->material, nullptr, 0});
            } else if (auto* l = dynamic_cast<Landscape*>(raw)) {
                const Mat4 m = o.localToWorld();
                for (const auto& chunk : l->chunks())
                    solid.push_back({chunk.near, m, nullptr, chunk.far, chunk.farFrom});
                if (!place) place = l;
            } else if (auto* line = dynamic_cast<LineRenderer*>(raw)) {
                if (line->points.size() >= 2) lines.push_back(line);
            } else if (auto* p = dynamic_cast<ParticleEmitter*>(raw)) {
                if (!p->particles().empty()) particles.push_back(p);
            } else if (auto* e = dynamic_cast<Environment*>(raw)) {
                if (!env) env = e;
            } else if (auto* s = dynamic_cast<Light*>(raw)) {
                if (!light) light = s;
            }
        }
    });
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
    } else {
        sun.direction = glm::normalize(sun.direction);
    }
}

} // namespace dh
