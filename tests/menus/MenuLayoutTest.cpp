#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "ScreenFit.h"
#include "platform/ui/UiSystem.h"

namespace dh::test {

class MenuLayoutTest : public MenuFixture {};

// Each menu screen at the shapes players hold their phones and windows in, upright too: every
// button on the screen, no word off it or into another.
TEST_F(MenuLayoutTest, EveryScreenFitsAtEveryShape) {
    const char* const screens[] = {"", "Claim_btn", "Play_btn", "Gun_Selection", "Settings_"};
    for (const Vec2 size : {Vec2(1280, 720), Vec2(1680, 720), Vec2(960, 720), Vec2(720, 1280), Vec2(768, 1024)}) {
        for (const char* op : screens) {
            const std::string at = std::string(*op ? op : "first-run bonus") + " at " +
                                   std::to_string(static_cast<int>(size.x)) + "x" +
                                   std::to_string(static_cast<int>(size.y));
            load("MainMenu");
            world->system<UiSystem>()->setScreenSize(size);
            run(2);
            if (*op) menu(op);
            run(30);
            bool skipped = false;
            for (const std::string& fault : screenFaults(*world, &skipped)) ADD_FAILURE() << at << ": " << fault;
            if (skipped) GTEST_SKIP() << "no font to measure words with";
        }
    }
}

} // namespace dh::test
