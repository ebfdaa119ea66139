#pragma once
#include "platform/render/Renderer.h"

namespace dh {

// Draws nothing; counts the cameras a frame would have drawn.
class NullRenderer : public Renderer {
public:
    void render(World& world, int width, int height) override;
    const RenderStats& stats() const override { return stats_; }

private:
    RenderStats stats_;
};

} // namespace dh
