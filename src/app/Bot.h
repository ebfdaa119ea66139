#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/DinoThreat.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace dh {

class Button;
class Collider;
class Default_script;
class KitGun;
class OpName;
class PrefsStore;
class Script_Main;
class SceneObject;
class World;

// A player for `dinohunt sim --bot`: in "GamePlay" it starts the hunt from the mission screen,
// picks the dinosaur or target that would end the level soonest, walks toward it while it is
// beyond reach or out of sight, switches to an owned gun that reaches it (and back to its own when
// that one does), aims at the head (with X-ray on, at the organ), fires only along a clear line,
// reloads while nothing can reach it in time, and plays the level to its result. It acts only
// through the input a player has: look degrees, the stick, the on-screen buttons and taps on the
// screens' buttons, so a recording of its session plays back without it.
class Bot {
public:
    struct Tally {
        bool finished = false;
        bool won = false;
        double seconds = 0; // game time when the result showed
        std::int32_t shots = 0;
        std::int32_t hits = 0; // shots that cost a dinosaur or target something
        std::int32_t kills = 0;
        std::int32_t headShots = 0;  // shots that launched a kill by the head
        std::int32_t organShots = 0; // shots that launched a kill by an organ, in the X-ray view
        // The closest call: the fewest metres any dinosaur had left to its trigger, and the least
        // food left on a bar being eaten (DinoThreat::none when the level has neither).
        float closestMetres = DinoThreat::none;
        float leastFood = DinoThreat::none;
    };

    // The seed varies the bot's reaction times, as two players differ.
    // Made once a level has loaded, it surveys the level at once, so no frame waits on that.
    explicit Bot(World& world, std::uint32_t seed = 1);

    // The next frame's input; call between frames, before World::beginFrame. Its sight lines
    // then query the physics as the last frame left it, rather than bringing the physics' sync of
    // the next frame forward, which a replay of its input without the bot would not do.
    void act();
    bool finished() const { return tally_.finished; }
    // The result so far; final once finished().
    Tally tally() const;

    // Degrees the bot can turn the view per second.
    static constexpr float turnRate = 360;
    // Game seconds from a new target to the first shot at it, drawn per target.
    static constexpr float fastestReaction = 0.2f;
    static constexpr float slowestReaction = 0.45f;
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
        double barGoneAt = -1; // when its bar went off, below 0 while it shows
        float lastMetres = DinoThreat::none;
        float closing = 0; // metres per second it closes on its trigger, smoothed
    };
    struct Aim {
        Ref<Collider> collider;
        Vec3 point{0.0f};
        bool clear = false; // nothing stands between the gun and the point
    };

    void survey(Script_Main& main);
    bool alive(const Target& t) const;
    // Watches every threat: the closest call, and how fast each one closes.
    void watch();
    // Game seconds until the target would end the level, as far as the bot can judge.
    float urgency(const Target& t) const;
    // The first point of the target in clear view (organs with X-ray, then the head, targets, the
    // body); the first usable one, not clear, when none is.
    bool aimAt(const Target& t, Vec3 from, bool xray, Aim& out) const;
    bool clear(Vec3 from, const Collider& c, Vec3 point) const;
    SceneObject* gunInHand(const Script_Main& main) const;
    // The loadout entry to hold for a target this far away: the first gun when it reaches, else
    // the first that does, else the longest.
    std::size_t gunFor(const Script_Main& main, float distance) const;
    // The operation's button on screen, else the operation itself on the controller's object.
    bool press(Script_Main& main, const OpName& operation);
    // Whether the shot waits for the X-ray view; presses the X-ray button toward it.
    bool awaitXray(Script_Main& main);
    // Sum of everything a hit takes away: hit points, kill counters, plates.
    std::int64_t damageSignal(const Script_Main& main) const;
    void countShots(const Script_Main& main);
    void finish(bool won);

    World& world_;
    Ref<Script_Main> main_;
    std::vector<Target> targets_;
    std::vector<Ref<Button>> buttons_;
    std::uint32_t mask_ = 0xffffffffu;
    Ref<SceneObject> current_;
    double lastSwitch_ = -1;
    double lastShot_ = -1;
    double readyAt_ = 0; // no shot at the current target before this game time
    std::mt19937 rng_;
    std::int32_t shotsSeen_ = 0;
    std::int64_t damageSeen_ = 0;
    std::int32_t headsSeen_ = 0;
    std::int32_t organsSeen_ = 0;
    Tally tally_;
};

} // namespace dh
