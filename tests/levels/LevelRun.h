#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/Script_Main.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace dh::test {

constexpr float kDt = 1.0f / 60;

// One level of the real "GamePlay" scene, from a fresh store holding the first gun, started
// from the mission screen as a player would.
class LevelRun {
public:
    // Level 1 to 20; `hunt` false leaves the mission screen up.
    explicit LevelRun(int level, bool hunt = true);

    World w;
    std::unique_ptr<PrefsStore> store;
    bool loaded = false;
    std::string error;

    Script_Main& main() const { return *Script_Main::Script_Main_Reference.get(); }
    SceneObject& statics() const { return *w.findWithTag("Static"); }
    // The level behaviour of that type on the object tagged "Static".
    template <class T> T& level() const { return *statics().get<T>(); }

    void frames(int n);
    // Runs whole frames for about `s` seconds of game time.
    void seconds(double s);
    // Runs until `done` holds, at most `limit` seconds; false when it never did.
    template <class F> bool until(F done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kDt + 0.5); i < n; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // A dinosaur dies the way its hit points run out; a target is shot away.
    void kill(const Ref<SceneObject>& o);
    // Kills everything of the level that is awake, now.
    void killAwake(const std::vector<Ref<SceneObject>>& list);
    // Keeps every charge of the level from reaching the player: the timelines are about the
    // level behaviours alone.
    void calmDinosaurs();
    // Kills every dinosaur and shoots away every target that is awake now.
    void killEverythingAwake();

    bool won() const;
    bool lost() const;
    std::vector<std::string> analytics() const;

private:
    struct Body {
        Ref<SceneObject> body;
        std::vector<Ref<SceneObject>> plates; // targets without hit points go when these are shot
    };
    std::vector<Body> bodies_;
};

} // namespace dh::test
