/*
 * Drives one level of the GamePlay scene for the tests. The constructor fills an in-memory store,
 * loads the scene, records every object tagged "Dino" before any frame has run, and then
 * optionally presses on past the mission screen. The kill helpers change health or destroy
 * objects, and the frames stepped afterwards let the level react.
 */
#include "LevelRun.h"

#include <nlohmann/json.hpp>

#include "dinos/Default_script.h"
#include "levels/MissionObj_Script.h"

namespace dh::test {

LevelRun::LevelRun(int level, bool hunt) : store(PrefsStore::open(":memory:", nullptr)) {
    store->setInt("Amrif", 1);
    store->setInt("SelGun", 1);
    // The stored level counts from zero: level 1 is saved as 0 and level 20 as 19.
    store->setInt("Lev", level - 1);
    w.setPrefs(store.get());
    loaded = w.loadSceneNow("GamePlay", &error);
    // On failure the members stay as they are and error holds the reason, so callers check loaded
    // before using main() or statics().
    if (!loaded) return;
    w.visit([&](SceneObject& o) {
        if (o.tag != "Dino") return;
        Body b{&o, {}};
        // Only a body without Default_script gets plates, taken from its direct children.
        if (!o.get<Default_script>())
            for (std::size_t i = 0; i < o.childCount(); ++i)
                if (o.child(i)->tag == "TRex") b.plates.push_back(o.child(i));
        bodies_.push_back(std::move(b));
    });
    if (!hunt) return;
    frames(1);
    if (auto* mission = statics().get<MissionObj_Script>()) mission->Hunt();
    frames(1);
}

void LevelRun::frames(int n) {
    for (int i = 0; i < n; ++i)
        w.step(kDt);
}

void LevelRun::seconds(double s) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under 60 still
    // gives 60.
    frames(static_cast<int>(s / kDt + 0.5));
}

void LevelRun::kill(const Ref<SceneObject>& o) {
    if (!o) return;
    if (auto* health = o->get<Default_script>())
        health->Health_ = 0;
    else
        w.destroy(o.get());
}

void LevelRun::killAwake(const std::vector<Ref<SceneObject>>& list) {
    for (const auto& o : list)
        if (o && o->activeInHierarchy()) kill(o);
}

void LevelRun::calmDinosaurs() {
    static const char* const attacks[] = {"Attack_Default",   "Attack_Player",       "AttackScript",
                                          "Attacklev5script", "ComeAndAttackScript", "MoveTowardPlayer_"};
    // Reaches only components attached by now; a charge added later stays enabled.
    w.visit([](SceneObject& o) {
        if (o.tag != "Dino") return;
        for (const char* type : attacks)
            if (Component* c = o.getByTypeName(type)) c->setEnabled(false);
    });
}

void LevelRun::killEverythingAwake() {
    for (const Body& b : bodies_) {
        if (!b.body || !b.body->activeInHierarchy()) continue;
        if (auto* health = b.body->get<Default_script>()) {
            // A body already at zero may stay awake for a while, and is left untouched.
            if (health->Health_ > 0) health->Health_ = 0;
            continue;
        }
        for (const auto& plate : b.plates)
            if (plate && plate->activeInHierarchy()) w.destroy(plate.get());
    }
}

bool LevelRun::won() const {
    return main().LevelCmplt_Ui && main().LevelCmplt_Ui->activeSelf();
}

bool LevelRun::lost() const {
    return main().LevelEnd_ && main().LevelEnd_->activeSelf();
}

std::vector<std::string> LevelRun::analytics() const {
    std::vector<std::string> names;
    for (const auto& e : w.events())
        if (e.value("kind", "") == "analytics") names.push_back(e.value("name", ""));
    return names;
}

} // namespace dh::test
