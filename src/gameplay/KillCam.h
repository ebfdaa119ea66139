#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace dh {

// The bullet camera as a kill cam, on the camera object of a bullet: it chases the bullet a little
// behind and above, draws the bullet's trail (the line on the bullet's second child), and when the bullet lands it holds on the hit point,
// throws `Impact` there and shows the kill word ("HEADSHOT", or the organ hit) on `Word`; `hold`
// game seconds after the landing it hands the view back to the player by turning its camera off.
// The camera's pace (slow motion in a window) goes back to full speed at the landing.
// The bullet's own flight, arrival and removal are left as they are.
class KillCam : public Behaviour {
public:
    Ref<SceneObject> Word;  // a label under this object's own canvas
    TemplateRef Impact;     // copied at the hit point when the bullet lands
    float hold = 1.6f;
    float trailLength = 0.45f; // metres behind the bullet; shorter than the chase, so it stays in view
    // The zone tag the shot hit and counted, given by the shot that launched the bullet: organs lie
    // in front of each other once the X-ray view is off, so it is not looked for again.
    std::string zone;

    void onFrame() override;

private:
    void land();

    bool started_ = false;
    bool landed_ = false;
    double landedAt_ = 0;
    Vec3 hitPoint_{0.0f};
    Vec3 heading_{0.0f, 0.0f, 1.0f};
    std::string word_;
};

} // namespace dh
