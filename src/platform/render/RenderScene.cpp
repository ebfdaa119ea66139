/*
 * Turns the running components of a world into flat lists that a renderer can draw. One pass over
 * the RenderList sorts entries into meshes, lines, particles and halos and picks the first
 * landscape, environment and light; shadows, sky and sun are settled after it because they depend
 * on those picks. Items hold shared meshes but plain pointers to materials, cameras, lines and
 * emitters, so a gathered scene must be used before those components are destroyed. Each gather
 * starts by emptying the lists, so one scene object can serve many frames.
 */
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
#include "platform/render/RenderList.h"

namespace dh {

namespace {

Colour tint(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Whether a comes before b depth first in tree order.
bool treeBefore(const SceneObject& a, const SceneObject& b) {
    // The chain runs from the object up to its root, so it is read in reverse below to compare
    // both paths from the root down.
    auto chain = [](const SceneObject& o) {
        std::vector<const SceneObject*> up;
        for (const SceneObject* p = &o; p; p = p->parent()) up.push_back(p);
        return up;
    };
    const auto ca = chain(a), cb = chain(b);
    auto ia = ca.rbegin(), ib = cb.rbegin();
    while (ia != ca.rend() && ib != cb.rend() && *ia == *ib) ++ia, ++ib;
    // When both paths end together the two are the same object, and neither comes before the
    // other, as a sort comparison requires.
    if (ia == ca.rend()) return ib != cb.rend(); // a is b's ancestor
    if (ib == cb.rend()) return false;
    // Siblings under the common parent, or two roots.
    const SceneObject* parent = (*ia)->parent();
    const World& world = a.world();
    const std::size_t n = parent ? parent->childCount() : world.rootCount();
    // The paths part at this level, so whichever of the two siblings turns up first decides the
    // order.
    for (std::size_t i = 0; i < n; ++i) {
        const SceneObject* o = parent ? parent->child(i) : world.root(i);
        if (o == *ia) return true;
        if (o == *ib) return false;
    }
    return false;
}

} // namespace

void RenderScene::gatherCameras(World& world) {
    cameras.clear();
    const RenderList* list = world.system<RenderList>();
    for (Camera* c : list->cameras())
        if (c) cameras.push_back(c);
    // Cameras are few: ties are put in tree order by comparing their places.
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a != b && treeBefore(*a->object(), *b->object());
    });
}

void RenderScene::gather(World& world) {
    gatherCameras(world);
    solid.clear();
    xray.clear();
    lines.clear();
    particles.clear();
    shadows.clear();
    glows.clear();
    // Shadows wait until the loop is over, since the landscape they rest on may come later in the
    // list.
    std::vector<const BlobShadow*> blobs;
    const Environment* env = nullptr;
    const Landscape* place = nullptr;
    const Light* light = nullptr;
    for (const RenderList::Entry& e : world.system<RenderList>()->drawn()) {
        Component* raw = e.component;
        if (!raw) continue;
        const SceneObject& o = *raw->object();
        switch (e.kind) {
        case RenderList::Kind::mesh: {
            auto* r = static_cast<MeshRenderer*>(raw);
            if (!r->visible) break;
            if (auto mesh = r->mesh(); mesh && !mesh->empty()) {
                const Mat4 m = o.localToWorld();
                if (r->material.glow) {
                    const Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
                    // The longest matrix column is the largest axis scale, so the halo still
                    // covers a mesh that is stretched unevenly.
                    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])),
                                                  glm::length(Vec3(m[2]))});
                    // Bounds of 2 by 2 by 1 have a diagonal of 3; half of that at scale 2 gives a
                    // radius of 3. This has to come before the item below, which moves the mesh
                    // pointer away.
                    glows.push_back({Vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f)),
                                     glm::length(hi - lo) * 0.5f * scale,
                                     tint(r->material.colour, mesh->colours.empty() ? Colour{} : mesh->colours[0])});
                }
                (r->material.xray ? xray : solid).push_back({std::move(mesh), m, &r->material, nullptr, 0});
            }
            break;
        }
        case RenderList::Kind::gun: {
            auto* g = static_cast<GunModel*>(raw);
            if (g->visible)
                (g->material.xray ? xray : solid).push_back({g->mesh(), o.localToWorld(), &g->material, nullptr, 0});
            break;
        }
        case RenderList::Kind::landscape: {
            auto* l = static_cast<Landscape*>(raw);
            const Mat4 m = o.localToWorld();
            // Chunks carry no material, so whoever draws them must accept null there. Both meshes
            // go along, leaving the choice by distance to drawing time, when the eye is known.
            for (const auto& chunk : l->chunks())
                solid.push_back({chunk.near, m, nullptr, chunk.far, chunk.farFrom});
            // Every landscape is drawn, but only the first to have started running sets the shadow
            // heights and the fallback palette.
            if (!place) place = l;
            break;
        }
        case RenderList::Kind::line: {
            auto* line = static_cast<LineRenderer*>(raw);
            // A line needs at least two points to have a segment.
            if (line->points.size() >= 2) lines.push_back(line);
            break;
        }
        case RenderList::Kind::particles: {
            auto* p = static_cast<ParticleEmitter*>(raw);
            if (!p->particles().empty()) particles.push_back(p);
            break;
        }
        case RenderList::Kind::shadow: blobs.push_back(static_cast<BlobShadow*>(raw)); break;
        case RenderList::Kind::environment:
            if (!env) env = static_cast<Environment*>(raw);
            break;
        case RenderList::Kind::light:
            if (!light) light = static_cast<Light*>(raw);
            break;
        case RenderList::Kind::none: break;
        }
    }
    for (const BlobShadow* b : blobs) {
        const SceneObject& o = *b->object();
        Vec3 centre = o.position();
        if (place) {
            // The landscape's height where the object stands, in the world.
            const SceneObject& ground = *place->object();
            // heightAt works in the landscape's own space, so the position is taken there, given
            // the ground's height and brought back. Only y is replaced, so the patch stays under
            // the object.
            const Vec3 local = glm::inverse(ground.localToWorld()) * glm::vec4(centre, 1.0f);
            centre.y = ground.transformPoint(Vec3(local.x, place->heightAt(local.x, local.z), local.z)).y;
        }
        Vec3 along = o.forward();
        along.y = 0;
        // An object facing straight up or down has no heading on the ground, so its patch falls
        // back to +Z instead of normalising a zero vector.
        along = glm::length(along) > 1e-4f ? glm::normalize(along) : Vec3(0, 0, 1);
        // This is `along` turned a quarter circle about the vertical: (0, 0, 1) gives (1, 0, 0).
        const Vec3 across(along.z, 0, -along.x);
        const Vec3 scale = o.localScale();
        // The small lift keeps the patch from coinciding with the ground. Sizes are full widths,
        // hence the halving: a size.x of 2 at local scale 1.5 gives a half extent of 1.5.
        shadows.push_back({centre + Vec3(0, 0.04f, 0), across * b->size.x * 0.5f * scale.x,
                           along * b->size.y * 0.5f * scale.z, std::clamp(b->strength, 0.0f, 1.0f)});
    }
    // Starting from defaults keeps the last frame's sky from lingering. An environment component
    // takes precedence over the landscape's palette.
    environment = SkySettings();
    if (env) {
        environment = env->settings();
    } else if (place) {
        place->palette(environment);
    }
    sun = SunLight();
    if (light) {
        const Vec3 f = light->object()->forward();
        // A forward vector of no length leaves the default direction in place.
        if (glm::length(f) > 1e-6f) sun.direction = glm::normalize(f);
        sun.colour = light->colour;
        sun.intensity = light->intensity;
        sun.ambient = std::clamp(light->ambient, 0.0f, 1.0f);
        sun.saturation = std::clamp(light->saturation, 0.0f, 1.0f);
    } else {
        // The default direction is about 0.99 long, so it is normalised to keep the promise of
        // unit length.
        sun.direction = glm::normalize(sun.direction);
    }
}

} // namespace dh
