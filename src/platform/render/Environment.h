#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

// The values an Environment gives the renderer.
struct SkySettings {
    Colour sky{0.36f, 0.6f, 0.9f, 1};
    Colour horizon{0.75f, 0.85f, 0.95f, 1};
    Colour fog{0.75f, 0.85f, 0.95f, 1};
    float fogStart = 60;
    float fogEnd = 260;
};

// Sky and fog of a place. The first Environment on an active object is the one drawn, so each of
// the gameplay scene's landscape roots carries its own and the active root wins.
class Environment : public Component {
public:
    Colour sky = SkySettings().sky; // overhead
    Colour horizon = SkySettings().horizon;
    Colour fog = SkySettings().fog;
    float fogStart = SkySettings().fogStart;
    float fogEnd = SkySettings().fogEnd;

    SkySettings settings() const { return {sky, horizon, fog, fogStart, fogEnd}; }
};

} // namespace dh
