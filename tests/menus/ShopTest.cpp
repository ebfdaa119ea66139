/*
 * Plays the gun shop of the real menu scene through its button methods and checks stored keys,
 * buttons, labels and detail bars. The open helper seeds the store before loading the scene,
 * pressGun then picks a gun by its place counted from zero, and menu sends a button's call. The
 * store outlives a reload of the scene, so a test that opens the shop again must reset the keys it
 * relies on.
 */
#include <cmath>

#include "MenuFixture.h"
#include "menus/GunDetails_script.h"
#include "menus/Ui_Scripts.h"
#include "platform/ui/Image.h"

namespace dh::test {
namespace {

// The shop screen of the real menu, open, on a store that has seen the first run.
class ShopTest : public MenuFixture {
protected:
    // Only these two keys are set, so others, such as gun ownership, carry over from an earlier
    // opening in the same test.
    void open(std::int32_t coins) {
        store->setInt("Bonus", 1);
        store->setInt("TCoins", coins);
        load("MainMenu");
        run(1);
        menu("Gun_Selection");
        run(1);
    }
    Ui_Scripts& ui() { return *Ui_Scripts::ui_Scri_ref.get(); }
    // Each call stands for one fresh reward. Calling Watch_A_Video directly leaves the guard set,
    // so nothing more is counted.
    void paidVideo() {
        ui().once = false; // as the ad side does before each paid reward
        menu("Watch_A_Video");
    }
    static constexpr const char* kCost = "Menu/GunShop/Actions/Buy";
    static constexpr const char* kWatch = "Menu/GunShop/Actions/Watch";
};

// The scene opens the shop on gun 1, shown and owned, so START works before any gun is pressed.
TEST_F(ShopTest, TheFirstOpeningGrantsTheFirstGunAndItCanBeTakenAtOnce) {
    open(500);
    EXPECT_EQ(key("Amrif"), 1);
    // Against its name, the flag is true when the chosen gun is owned and may be taken.
    EXPECT_TRUE(ui().ureGunselectionWrong);
    EXPECT_EQ(text("Menu/GunShop/GunName"), "Ranger AR");
    EXPECT_TRUE(shown("Menu/GunShop/GunList/Content/Gun1/Highlight"));
    EXPECT_FALSE(shown(kCost));
    EXPECT_FALSE(shown(kWatch));
    pressGun(0);
    EXPECT_TRUE(ui().ureGunselectionWrong);
    EXPECT_FALSE(shown(kCost));
    EXPECT_FALSE(shown(kWatch));
    run(1);
    EXPECT_EQ(text("Menu/GunShop/GunName"), "Ranger AR");
    EXPECT_EQ(text("Menu/GunShop/Actions/Watch/Progress"), "0/5");
    menu("TouchTostart");
    run(1);
    EXPECT_EQ(world->sceneName(), "Loading");
    // SelGun counts from one while pressGun counts from zero, so pressGun(0) is stored as 1 and
    // pressGun(12) as 13.
    EXPECT_EQ(key("SelGun"), 1);
}

TEST_F(ShopTest, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    // The two sides of the limit: 5000 coins just cover the price and leave 0, while 4999 buy
    // nothing and stay whole.
    const struct {
        std::int32_t coins;
        bool bought;
    } cases[] = {{5000, true}, {4999, false}};
    for (const auto& c : cases) {
        // The first case buys this gun, and the store lives on into the second, which would
        // otherwise start with it owned.
        store->setInt("Pdr", 0);
        open(c.coins);
        pressGun(1);
        EXPECT_TRUE(shown(kCost));
        EXPECT_EQ(text(std::string(kCost) + "/Price"), "5000");
        EXPECT_FALSE(ui().ureGunselectionWrong);
        menu("Buy_weapon");
        EXPECT_EQ(key("TCoins"), c.bought ? 0 : c.coins) << c.coins;
        EXPECT_EQ(key("Pdr"), c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(ui().ureGunselectionWrong, c.bought);
        EXPECT_EQ(shown(kCost), !c.bought);
    }
}

// The gun list tells owned guns from those still for sale, and changes the moment one is bought or
// unlocked by videos.
TEST_F(ShopTest, TheGunListMarksOwnedGunsAtOnce) {
    // Takes the number in the object's name, which counts from one, so pressGun(1) changes
    // price(2).
    const auto price = [this](int button) {
        return text("Menu/GunShop/GunList/Content/Gun" + std::to_string(button) + "/Price");
    };
    open(20000);
    EXPECT_EQ(price(1), "OWNED") << "the first gun is given at the first opening";
    EXPECT_EQ(price(2), "5000");
    EXPECT_EQ(price(14), "16000");
    pressGun(1);
    menu("Buy_weapon");
    run(1);
    EXPECT_EQ(price(2), "OWNED");
    EXPECT_EQ(price(3), "6000");
    pressGun(12);
    for (int i = 0; i < 5; ++i) paidVideo();
    run(1);
    EXPECT_EQ(price(13), "OWNED");
}

TEST_F(ShopTest, FivePaidVideosUnlockGunThirteenAndTheLabelStaysAtFour) {
    open(200);
    pressGun(12);
    EXPECT_TRUE(shown(kWatch));
    // The counter runs down from 5 and the label shows 5 minus it. The fifth video unlocks the gun
    // without lowering the counter, so it stays at 1 and the label at 4/5.
    const int counters[] = {4, 3, 2, 1, 1};
    for (int i = 0; i < 5; ++i) {
        paidVideo();
        EXPECT_EQ(key("Watchavideo12"), counters[i]) << "video " << i + 1;
        EXPECT_EQ(key("Carbine"), i == 4 ? 1 : 0) << "video " << i + 1;
    }
    run(1);
    EXPECT_EQ(text("Menu/GunShop/Actions/Watch/Progress"), "4/5");
    EXPECT_FALSE(shown(kWatch));
    EXPECT_FALSE(shown(kCost));
    EXPECT_TRUE(ui().ureGunselectionWrong);
    menu("TouchTostart");
    run(1);
    EXPECT_EQ(key("SelGun"), 13);
}

TEST_F(ShopTest, VideosForGunsFiveSixAndTenGrowTheirFloatKeys) {
    // Positions count from zero, so 4, 5 and 9 are guns five, six and ten. The last case has no
    // key of its own and must leave all three at 0.
    const struct {
        int position;
        const char* key;
    } cases[] = {{4, "G4"}, {5, "G5"}, {9, "G9"}, {1, nullptr}};
    for (const auto& c : cases) {
        // Run again by hand for a fresh store, or G4 would still read 1 from the first case during
        // the second.
        SetUp();
        open(200);
        pressGun(c.position);
        for (int i = 0; i < 5; ++i) paidVideo(); // the fifth is the unlocking one, and it grows too
        for (const char* k : {"G4", "G5", "G9"}) {
            const float expected = c.key && std::string(k) == c.key ? 1.0f : 0.0f;
            EXPECT_NEAR(store->getFloat(k), expected, 1e-5f) << "gun position " << c.position << ", key " << k;
        }
    }
}

TEST_F(ShopTest, OnceStopsADoubleCountAndGunOneCountsNothing) {
    open(200);
    pressGun(2);
    paidVideo();
    menu("Watch_A_Video");
    EXPECT_EQ(key("Watchavideo2"), 4) << "the second call without a fresh reward counts nothing";

    // Gun one is already owned, so neither a video nor a purchase may touch its counter or the
    // coins.
    pressGun(0);
    paidVideo();
    menu("Buy_weapon");
    EXPECT_EQ(key("Watchavideo0"), 5);
    EXPECT_EQ(key("TCoins"), 200);
}

TEST_F(ShopTest, DetailBarsGrowToTheFirstStepAtOrAboveTheirTarget) {
    open(200);
    auto& accuracy = *ui().accuracy->get<GunDetails_script>();
    // Planted before the press, which starts the bar towards the target at that gun's position. In
    // steps of 0.05, 0.50 falls short of 0.52, so the bar stops at 0.55.
    accuracy.Gunvalues[3] = 0.52f;
    pressGun(3);
    run(30);
    EXPECT_NEAR(ui().accuracy->get<Image>()->fillAmount(), 0.55f, 1e-5f);
    EXPECT_EQ(accuracy.Index__, 3);
    // Another gun starts the bars from zero again.
    accuracy.Gunvalues[6] = 0.2f;
    pressGun(6);
    // Read before any frame runs, so the press itself must have emptied the bar.
    EXPECT_EQ(ui().accuracy->get<Image>()->fillAmount(), 0.0f);
    run(30);
    EXPECT_NEAR(ui().accuracy->get<Image>()->fillAmount(), 0.2f, 1e-5f);
}

TEST_F(ShopTest, TheTipPopupShowsOnEveryThirdOpeningOfTheShop) {
    open(200);
    EXPECT_EQ(key("PopupGun"), 1);
    EXPECT_FALSE(shown("Menu/GunShop/Offer"));
    // The counter goes 2, then 0 as the popup shows, then 1. Nothing here closes the popup, so it
    // is still up at the fourth opening.
    for (int opening = 2; opening <= 4; ++opening) {
        menu("Back_FomGunsele");
        menu("Gun_Selection");
        run(1);
        EXPECT_EQ(shown("Menu/GunShop/Offer"), opening >= 3) << opening;
        EXPECT_EQ(key("PopupGun"), opening == 3 ? 0 : opening % 3) << opening;
    }
}

} // namespace
} // namespace dh::test
