/*
 * Gathers just the cameras on each render and reports their number, leaving the other statistics
 * at their defaults.
 */
#include "platform/render/NullRenderer.h"

#include "platform/render/RenderScene.h"

namespace dh {

void NullRenderer::render(World& world, int, int) {
    RenderScene scene;
    scene.gatherCameras(world);
    stats_ = RenderStats{};
    stats_.cameras = static_cast<int>(scene.cameras.size());
}

} // namespace dh
