#pragma once
#include "platform/Component.h"

namespace dh {

// The ears of the scene. Sound is heard only while some listener is enabled on an active object;
// with every listener off (or none in the scene) everything plays silently.
class AudioListener : public Component {
public:
    void onCreate() override;
};

} // namespace dh
