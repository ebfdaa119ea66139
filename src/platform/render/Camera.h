#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Ray.h"

namespace dh {

// A view of the world from its object, looking along the object's forward. Every enabled camera on
// an active object draws, lowest `depth` first, so a camera of higher depth takes over the screen
// while it is active (bullet camera, mission cameras). `clear` says what it wipes first:
// "sky" (the environment's sky), "colour" (`background`), "depth" (keeps the picture below) or "none".
// A camera with `hud` false is a cut-away (the bullet camera): while it is the top camera the
// screen shows only the canvases under its own object, no other canvas and no GUI pass, and
// nothing hidden so takes touches.
class Camera : public Component {
public:
    float fov = 60; // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    bool orthographic = false;
    float size = 5; // orthographic: half the view's height in world units
    float depth = 0;
    std::string clear = "sky";
    Colour background{0.1f, 0.12f, 0.16f, 1};
    bool hud = true;
    // The share of wall-clock time a window plays while this is the top camera: below 1 the world's
    // frames come slower (slow motion), each frame still one fixed step.
    float pace = 1;

    // View and projection in OpenGL clip space (depth -1..1); the view looks along the object's forward.
    Mat4 view() const;
    Mat4 projection(float aspect) const;
    // The ray through a screen pixel (origin top left) of a screen of the given size.
    Ray screenPointToRay(Vec2 pixel, Vec2 screen) const;
    // Screen pixel of a world point, and its distance in front of the camera (negative behind).
    Vec3 worldToScreen(Vec3 point, Vec2 screen) const;

    std::string validate() const override;

    // The object of the top camera (highest depth, the later in tree order on a tie) when that
    // camera is a cut-away; null when it shows the HUD or no camera is on.
    static SceneObject* cutaway(World& world);
    // The same for cameras already gathered lowest depth first.
    static SceneObject* cutaway(const std::vector<Camera*>& byDepth);
    // The top camera's pace, kept between 0.05 and 1; 1 when no camera is on.
    static float paceOf(World& world);
};

} // namespace dh
