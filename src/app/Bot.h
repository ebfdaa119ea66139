#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace dh {

class Button;
class Collider;
class Default_script;
class PrefsStore;
class Script_Main;
class SceneObject;
class World;

// A player for `dinohunt sim --bot`: in "GamePlay" it starts the hunt from the mission screen,
// turns to the nearest live dinosaur or target, aims at its head (with X-ray on, at its organ),
// fires through the fire control, reloads, and plays the level to its result. It acts only
// through the input a player has: look degrees, the on-screen buttons and the screens' buttons.
class Bot {
public:
    struct Tally {
        bool finished = false;
        bool won = false;
        double seconds = 0; // game time when the result showed
        std::int32_t shots = 0;
        std::int32_t kills = 0;
        std::int32_t headShots = 0;
        std::int32_t organShots = 0;
    };

    explicit Bot(World& world) : world_(world) {}

    // This frame's input; call after World::beginFrame and before World::runFrame.
    void act();
    bool finished() const { return tally_.finished; }
    // The result so far; final once finished().
    Tally tally() const;

    // Degrees the bot can turn the view per second.
    static constexpr float turnRate = 360;
    // Game seconds after which a level without a result counts as lost.
    static constexpr double budget = 600;

    // Plays "GamePlay" with the store as it is (its "Lev" picks the level) to a result, at a
    // fixed step. False with the loader's error line when the scene cannot be loaded.
    static bool playLevel(PrefsStore& store, float dt, std::uint32_t seed, Tally& out, std::string* error);
    // Reads "all", "N" or "A-B" for levels 1 to 20; false when the text is none of these.
    static bool parseLevels(const std::string& text, int& first, int& last);

private:
    struct Target {
        Ref<SceneObject> body;
        Ref<Default_script> health;
        Ref<SceneObject> bar; // the health bar; it goes off with a kill shot
        std::vector<Ref<Collider>> heads, organs, plates, rest;
    };
    struct Aim {
        Ref<Collider> collider;
        Vec3 point{0.0f};
    };

    void survey(Script_Main& main);
    bool alive(const Target& t) const;
    // The first point of the target in clear view (organs with X-ray, then the head, targets, the
    // body); the first usable one when none is clear.
    bool aimAt(const Target& t, Vec3 from, bool xray, Aim& out) const;
    bool clear(Vec3 from, const Collider& c, Vec3 point) const;
    SceneObject* gunInHand(const Script_Main& main) const;
    bool press(Script_Main& main, const char* operation);
    // Whether the shot waits for the X-ray view; presses the X-ray button toward it.
    bool awaitXray(Script_Main& main);
    void finish(bool won);

    World& world_;
    Ref<Script_Main> main_;
    std::vector<Target> targets_;
    std::vector<Ref<Button>> buttons_;
    std::uint32_t mask_ = 0xffffffffu;
    Ref<SceneObject> current_;
    Tally tally_;
};

} // namespace dh
