#pragma once
#include <memory>
#include <string>

namespace dh {

class World;

// What the last frame cost.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    long triangles = 0;
};

// Draws a world: every active camera in depth order, then the UI canvases and the GUI pass that
// the last step recorded. The GLES backend draws into the current GL target; the null backend
// draws nothing, for headless runs.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(World& world, int width, int height) = 0;
    virtual const RenderStats& stats() const = 0;
};

} // namespace dh
