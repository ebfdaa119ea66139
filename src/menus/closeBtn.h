#pragma once
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// A panel with a close button that appears only after three seconds; while the panel is up,
// `Inactivegob` is hidden.
class closeBtn : public Behaviour {
public:
    Ref<SceneObject> Closebtn_;
    Ref<SceneObject> Inactivegob;

    void onActivate() override;
    void wait_();
    void Closebtn();
};

} // namespace dh
