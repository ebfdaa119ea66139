/*
 * Implements the helpers shared by the menu tests: loading a scene, stepping it, and reading or
 * pressing what is on screen. The store lives for the whole test while each load builds a new
 * world on it, so saved keys carry over and object pointers don't. Helpers that find nothing fail
 * the test with the path or operation in the message. An ASSERT in a helper ends only that helper,
 * and the calling test goes on.
 */
#include "MenuFixture.h"

#include <nlohmann/json.hpp>

#include "menus/Selected_Gun.h"
#include "menus/Ui_Scripts.h"
#include "platform/ui/TextLabel.h"
#include "platform/web/Network.h"

namespace dh::test {

void MenuFixture::SetUp() {
    Network::setOverride(false); // the menu's promo step must not depend on the test machine
    store = PrefsStore::open(":memory:", nullptr);
    ASSERT_TRUE(store);
}

void MenuFixture::load(const std::string& scene) {
    // The old world is destroyed here, before the new scene loads, so pointers a test took from it
    // are no longer valid.
    world = std::make_unique<World>();
    world->setPrefs(store.get());
    std::string error;
    ASSERT_TRUE(world->loadSceneNow(scene, &error)) << error;
}

// The same as load(), because a new world on the kept store is all that a second launch amounts to
// here.
void MenuFixture::relaunch(const std::string& scene) {
    load(scene);
}

void MenuFixture::run(int frames) {
    for (int i = 0; i < frames; ++i) world->step(kDt);
}

void MenuFixture::runSeconds(float seconds) {
    run(static_cast<int>(seconds / kDt + 0.5f));
}

SceneObject* MenuFixture::at(const std::string& path) const {
    return world->findByPath(path);
}

// Goes by the whole chain of parents, so an active object under a hidden screen counts as hidden.
// A missing path fails the test and reads as false.
bool MenuFixture::shown(const std::string& path) const {
    SceneObject* o = at(path);
    EXPECT_TRUE(o) << path;
    return o && o->activeInHierarchy();
}

int MenuFixture::screen() const {
    const Ui_Scripts* ui = Ui_Scripts::ui_Scri_ref.get();
    if (!ui) return -1;
    int found = -1;
    for (std::size_t i = 0; i < ui->UI_ScreensAll.size(); ++i)
        if (ui->UI_ScreensAll[i] && ui->UI_ScreensAll[i]->activeSelf()) found = found == -1 ? static_cast<int>(i) : -2;
    return found;
}

std::string MenuFixture::text(const std::string& path) const {
    SceneObject* o = at(path);
    auto* label = o ? o->get<TextLabel>() : nullptr;
    EXPECT_TRUE(label) << path;
    return label ? label->text : "";
}

int MenuFixture::count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : world->events()) n += e["kind"] == kind;
    return n;
}

std::vector<std::string> MenuFixture::urls() const {
    std::vector<std::string> out;
    for (const auto& e : world->events())
        if (e["kind"] == "url") out.push_back(e["url"]);
    return out;
}

void MenuFixture::menu(const std::string& op) {
    Ui_Scripts* ui = Ui_Scripts::ui_Scri_ref.get();
    ASSERT_TRUE(ui);
    ASSERT_TRUE(ui->call(op)) << op;
}

void MenuFixture::pressGun(int position) {
    Ui_Scripts* ui = Ui_Scripts::ui_Scri_ref.get();
    ASSERT_TRUE(ui);
    // The cast turns a negative position into a huge number, so this one check covers both ends.
    ASSERT_LT(static_cast<std::size_t>(position), ui->Gunbuttons.size());
    auto* gun = ui->Gunbuttons[static_cast<std::size_t>(position)]->get<Selected_Gun>();
    ASSERT_TRUE(gun);
    gun->GunSelect();
}

} // namespace dh::test
