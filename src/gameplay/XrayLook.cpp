#include "gameplay/XrayLook.h"

#include "gameplay/Script_Main.h"
#include "platform/SceneObject.h"
#include "platform/render/Light.h"

namespace dh {

void XrayLook::onFrame() {
    const Script_Main* controller = Script_Main::Script_Main_Reference.get();
    if (auto* light = object()->get<Light>()) light->saturation = controller && controller->X_ray_Node ? saturation : 1;
}

DH_REGISTER(XrayLook) {
    t.field("saturation", &XrayLook::saturation);
}

} // namespace dh
