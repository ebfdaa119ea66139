/*
 * Follows the controller's X_ray_Node each frame and sets the light's saturation by it. Turning
 * on, or a change of palette, sends paintOrgans through the world's objects to recolour the meshes
 * whose tag the palette knows. Without a live controller the view counts as off.
 */
#include "gameplay/XrayLook.h"

#include "gameplay/Script_Main.h"
#include "gameplay/XrayPalette.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace dh {

void XrayLook::paintOrgans(const XrayPalette& palette) {
    // Sleeping waves too, so that a dinosaur waking while the view is on glows in the same colours.
    world().visit([&](SceneObject& organ) {
        const Colour* colour = palette.of(organ.tag);
        MeshRenderer* r = colour ? organ.get<MeshRenderer>() : nullptr;
        if (!r || !r->mesh() || !r->material.glow) return;
        // The renderer gets a recoloured copy, so the mesh it had stays unchanged for anything
        // else that uses it.
        Mesh painted = *r->mesh();
        for (Colour& c : painted.colours)
            c = *colour;
        r->setMesh(std::move(painted));
    });
    painted_ = &palette;
}

void XrayLook::onFrame() {
    const Script_Main* controller = Script_Main::Script_Main_Reference.get();
    const bool on = controller && controller->X_ray_Node;
    if (auto* light = object()->get<Light>()) light->saturation = on ? saturation : 1;
    const XrayPalette& palette = XrayPalette::chosen(world().prefs());
    // Comparing addresses is enough, as each palette is a single static object.
    if (on && (!wasOn_ || painted_ != &palette)) paintOrgans(palette);
    wasOn_ = on;
}

DH_REGISTER(XrayLook) {
    t.field("saturation", &XrayLook::saturation);
}

} // namespace dh
