/*
 * Ties the keys of an authored state to its members; renaming a string here changes what authored
 * data must say.
 */
#include "platform/anim/AnimatorState.h"

namespace dh {

void AnimatorState::reflect(RecordFields<AnimatorState>& f) {
    f.field("name", &AnimatorState::name)
        .field("length", &AnimatorState::length)
        .field("loop", &AnimatorState::loop)
        .field("next", &AnimatorState::next)
        .field("pose", &AnimatorState::pose);
}

} // namespace dh
