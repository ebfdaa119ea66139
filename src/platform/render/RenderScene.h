#pragma once
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Environment.h"

namespace dh {

class BlobShadow;
class Camera;
class LineRenderer;
class Mesh;
class ParticleEmitter;
class World;
struct Material;

// One mesh to draw with its world matrix and material; optionally a lighter mesh for when its
// middle is more than `farFrom` from the eye.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    Mat4 model{1.0f};
    const Material* material = nullptr;
    std::shared_ptr<const Mesh> far;
    float farFrom = 0;
};

// The sun as the shaders use it.
struct SunLight {
    Vec3 direction{0.3f, -0.8f, 0.5f}; // the way the light travels, unit length
    Colour colour{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1;
    float ambient = 0.45f;
    float saturation = 1;
};

// What a frame draws, gathered from the live world without any GL: cameras in depth order, the
// meshes, lines and particles on active objects, and the environment and light in force.
class RenderScene {
public:
    std::vector<Camera*> cameras;
    std::vector<DrawItem> solid;
    std::vector<DrawItem> xray;
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleEmitter*> particles;
    // Ground patches: centre on the ground, and the half extents along the two ground axes.
    struct Shadow {
        Vec3 centre;
        Vec3 across, along;
        float strength;
    };
    std::vector<Shadow> shadows;
    // Halos round glowing meshes: centre and radius in the world.
    struct Glow {
        Vec3 centre;
        float radius;
        Colour colour;
    };
    std::vector<Glow> glows;
    SkySettings environment;
    SunLight sun;

    void gather(World& world);
    // Only the cameras: enabled ones on active objects, lowest depth first, ties in tree order.
    void gatherCameras(World& world);
};

} // namespace dh
