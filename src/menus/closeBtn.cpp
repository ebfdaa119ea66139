/*
 * Each activation hides the close button and Inactivegob, then brings the button back through a
 * delayed call; closing shows Inactivegob again and hides the panel.
 */
#include "menus/closeBtn.h"

#include "core/SceneHelpers.h"

namespace dh {

namespace {
constexpr float kCloseDelay = 3.0f;
}

void closeBtn::onActivate() {
    setActive(Inactivegob, false);
    setActive(Closebtn_, false);
    invokeLater("wait_", kCloseDelay);
}

void closeBtn::wait_() {
    setActive(Closebtn_, true);
}

void closeBtn::Closebtn() {
    setActive(Inactivegob, true);
    object()->setActive(false);
}

// The delayed call finds wait_ by this text.
DH_REGISTER(closeBtn) {
    t.field("Closebtn_", &closeBtn::Closebtn_)
        .field("Inactivegob", &closeBtn::Inactivegob)
        .op("wait_", &closeBtn::wait_)
        .op("Closebtn", &closeBtn::Closebtn);
}

} // namespace dh
