#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// The procedural poses of an animator. A pose is a set of offsets for the parts of a creature (or
// of a widget, a camera, a gun): its body, head, tail and legs, found by name under the animator's
// object. The offsets are laid on top of wherever behaviours put the parts and taken back before
// the next ones, so poses never drift and never fight code that moves the same objects.
class AnimatorPose {
public:
    enum class Kind { Still, Idle, Walk, Run, Eat, Die, Last, Back, Touch, Fire, Reload, Nudge };

    // One part's offset: moved along its own axes (units), turned about them, scaled.
    struct Delta {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    struct Frame {
        Delta body, head, tail;
        std::vector<Delta> legs;
    };
    // Leg swing in degrees; size scales every move in units (a stride's bob, a fall, a pull-back).
    struct Shape {
        float swing = 25;
        float size = 1;
    };

    static std::optional<Kind> kindFromName(std::string_view name);
    // The pose names, comma separated, for error messages.
    static std::string kindList();
    // The pose of `kind`, `time` seconds into its state, at `normalized` (0..1) of its clip.
    static Frame evaluate(Kind kind, float time, float normalized, std::size_t legs, const Shape& shape);
    // From one pose to another: weight 0 is `from`, 1 is `to`.
    static Frame blend(const Frame& from, const Frame& to, float weight);

    // A descendant of `owner` with this name, depth first; null when there is none.
    static SceneObject* findPart(const SceneObject& owner, std::string_view name);

    // Finds the parts under `owner`. An empty body name means the owner itself moves; names that
    // are not found are skipped.
    void bind(SceneObject& owner, const std::vector<std::string>& legs, const std::string& head,
              const std::string& body, const std::string& tail);
    bool bound() const { return bound_; }
    std::size_t legCount() const { return legs_.size(); }
    // Takes back the previous offsets and lays on these.
    void apply(const Frame& frame);

private:
    struct Part {
        Ref<SceneObject> object;
        Vec3 offset{0.0f}; // what was added to localPosition, in the parent's frame
        Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    static void applyTo(Part& part, const Delta& delta);

    Part body_, head_, tail_;
    std::vector<Part> legs_;
    bool bound_ = false;
};

} // namespace dh
