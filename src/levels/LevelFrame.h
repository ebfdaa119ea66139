#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

class Script_Main;
class TextLabel;

// The steps every level behaviour shares: placing the player, waking dinosaurs, the "gone" tests,
// the guided stage with its scripted forward walk, the kill label and the completion step. Each
// level behaviour owns one, so that its own code reads as its row of the level table.
class LevelFrame {
public:
    enum class Environment { Grass, Snow, Desert };
    // How a guided stage resets the player's camera.
    enum class CameraReset { LocalZero, WorldIdentity };

    struct Guide {
        float yaw;                   // world yaw of Camera1, degrees
        CameraReset reset;           // how camera2 is reset
        std::optional<float> myTime; // walk length; none keeps the player controller's own
        std::string_view operation;  // stage operation scheduled at the end of the stage
        float delay;                 // seconds until it runs
    };

    explicit LevelFrame(Behaviour& level) : level_(level) {}

    // The controller on the level behaviour's own object, or null.
    Script_Main* controller();

    // Set-up steps 1 to 5: environment on, player to the place marker, look controls on.
    void place(Environment environment, std::size_t placeIndex);

    static void activate(const Ref<SceneObject>& o);
    template <class... Refs> static void activate(const Ref<SceneObject>& first, const Refs&... rest) {
        activate(first);
        (activate(rest), ...);
    }
    static void activate(const std::vector<Ref<SceneObject>>& list, std::size_t first, std::size_t last);
    static void deactivate(const Ref<SceneObject>& o);

    // Gone: destroyed, or never set by the scene. An inactive object is not gone.
    static bool gone(const Ref<SceneObject>& o) { return o.gone(); }
    template <class... Refs> static bool allGone(const Ref<SceneObject>& first, const Refs&... rest) {
        return gone(first) && (gone(rest) && ...);
    }
    // Entries first..last inclusive; an entry beyond the end counts as never set.
    static bool allGone(const std::vector<Ref<SceneObject>>& list, std::size_t first, std::size_t last);
    static Ref<SceneObject> entry(const std::vector<Ref<SceneObject>>& list, std::size_t i);

    // The player-turn behaviour on camera1 and the camera-look behaviour on camera2.
    static void lookControls(const Ref<SceneObject>& camera1, const Ref<SceneObject>& camera2, bool on);
    // A guided stage: look controls off, the heading fixed, the forward walk started, the stage
    // operation scheduled.
    void guided(const Ref<SceneObject>& camera1, const Ref<SceneObject>& camera2, const Guide& guide);
    // The bare form: only the forward walk, on whatever heading the player has.
    void walk(std::optional<float> myTime);

    // Writes "<kills>/<total>" into the controller's kill label.
    void killLabel(std::int32_t total);
    // Schedules "Reload" after `delay`, hides the pause button and reloads the gun in hand.
    void complete(float delay);
    // The level's "Reload": the controller found by the tag "Static" shows the level-complete screen.
    void reload();

    // Plays an animation state on the object's animator (its own, else the first below it).
    static void play(const Ref<SceneObject>& o, std::string_view state);

private:
    Behaviour& level_;
    Ref<Script_Main> main_;
    Ref<TextLabel> label_;
};

} // namespace dh
