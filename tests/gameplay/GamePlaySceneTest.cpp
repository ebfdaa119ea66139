#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "GameProcess.h"
#include "menus/ScreenFit.h"
#include "core/GunCatalogue.h"
#include "dinos/Default_script.h"
#include "gameplay/Bullet_Script.h"
#include "gameplay/Script_Main.h"
#include "gameplay/Test_UiShoot.h"
#include "gameplay/raycastfire.h"
#include "levels/MissionObj_Script.h"
#include "platform/FixedStep.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/kits/weapons/KitGun.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Gui.h"
#include "platform/render/GunModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpringArm.h"
#include "platform/render/TextRaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/OnScreenControls.h"

namespace dh {
namespace {

constexpr float dt = 1.0f / 60;

// The real "GamePlay" scene with a store in memory: gun 1 and the sniper owned, the sniper chosen.
struct RealHunt {
    std::unique_ptr<PrefsStore> store = PrefsStore::open(":memory:", nullptr);
    World w;
    std::string error;
    bool loaded = false;

    explicit RealHunt(int lev = 3) {
        store->setInt("Amrif", 1);
        store->setInt("Sniper", 1);
        store->setInt("SelGun", 6);
        store->setInt("Lev", lev);
        w.setPrefs(store.get());
        loaded = w.loadSceneNow("GamePlay", &error);
    }
    Script_Main& main() const { return *Script_Main::Script_Main_Reference.get(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            w.step(dt);
    }
    void startHunt() {
        frames(1);
        main().setEnabled(true);
        if (!main().DesertEnvi->activeInHierarchy() && !main().SnowEnvi->activeInHierarchy())
            main().GrassEnvi->setActive(true);
        frames(60);
    }
};

TEST(GamePlayScene, HoldsTheFourteenGunsInCatalogueOrderWithMatchingKinds) {
    RealHunt h;
    ASSERT_TRUE(h.loaded) << h.error;
    ASSERT_EQ(h.main().ActualGuns.size(), 14u);
    const char* const flagOf[] = {nullptr, "Shotgun2", "Sniper_", "Thumper_", "MiniGun_", "Slugger_"};
    for (const GunRow& row : GunCatalogue::rows()) {
        SceneObject* gun = h.main().ActualGuns[static_cast<std::size_t>(row.position)].get();
        ASSERT_NE(gun, nullptr);
        EXPECT_NE(dynamic_cast<KitGun*>(gun->getByTypeName(gunKindName(row.kind))), nullptr) << gun->name;
        auto* driver = gun->get<Test_UiShoot>();
        ASSERT_NE(driver, nullptr);
        const bool flags[] = {driver->Shotgun2, driver->Sniper_, driver->Thumper_, driver->MiniGun_,
                              driver->Slugger_};
        for (int k = 1; k < 6; ++k)
            EXPECT_EQ(flags[k - 1], static_cast<int>(row.kind) == k) << gun->name << " " << flagOf[k];
        EXPECT_NE(gun->get<raycastfire>(), nullptr);
    }
}

TEST(GamePlayScene, GunsFeelDifferent) {
    RealHunt h;
    ASSERT_TRUE(h.loaded) << h.error;
    auto shot = [&](int index) {
        return h.main().ActualGuns[static_cast<std::size_t>(index - 1)]->get<raycastfire>();
    };
    auto kit = [&](int index) {
        const GunRow* row = GunCatalogue::byIndex(index);
        return dynamic_cast<KitGun*>(
            h.main().ActualGuns[static_cast<std::size_t>(index - 1)]->getByTypeName(gunKindName(row->kind)));
    };
    EXPECT_GT(shot(3)->projectilecount, 1); // the shotguns cast several rays
    EXPECT_GT(shot(5)->projectilecount, 1);
    for (int i = 1; i <= 14; ++i) {
        if (i == 6) continue;
        EXPECT_LT(shot(6)->inaccuracy, shot(i)->inaccuracy + 1e-6f) << "gun " << i;
        EXPECT_GE(shot(6)->range, shot(i)->range) << "gun " << i;
        EXPECT_GE(kit(8)->fireRate, kit(i)->fireRate) << "gun " << i;
        EXPECT_LE(kit(6)->fireRate, kit(i)->fireRate) << "gun " << i;
    }
}

TEST(GamePlayScene, TheHuntStartsWithTheChosenGunAndTheXrayOfTheFourthLevel) {
    RealHunt h(3);
    ASSERT_TRUE(h.loaded) << h.error;
    h.startHunt();
    EXPECT_TRUE(h.main().Player_ref->activeSelf());
    EXPECT_EQ(h.main().Guns_.size(), 2u);
    EXPECT_TRUE(h.main().ActualGuns[5]->activeSelf());
    EXPECT_FALSE(h.main().ActualGuns[0]->activeSelf());
    EXPECT_TRUE(h.main().XrayMode->activeSelf());
    EXPECT_TRUE(h.main().cf->activeSelf());
    EXPECT_TRUE(h.main().Dino_Name->activeSelf());
    EXPECT_TRUE(h.main().Black_Screen->activeSelf()); // the fade in from black
    h.frames(60);
    EXPECT_FALSE(h.main().Black_Screen->activeSelf());
    EXPECT_EQ(h.main().XRay_Filler->get<Image>()->fillAmount(), 1);
}

// The gun model's picture on the screen: the box around its projected bounds, in pixels.
GuiRect projectedBounds(SceneObject* model, const Camera& camera, Vec2 screen) {
    const Mesh& mesh = *model->get<GunModel>()->mesh();
    const Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    Vec2 a(1e9f), b(-1e9f);
    // Points of the box on a grid: the stock may reach behind the eye, where nothing is drawn.
    constexpr int n = 8;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k) {
                const Vec3 t = Vec3(i, j, k) / static_cast<float>(n);
                const Vec3 p = camera.worldToScreen(model->transformPoint(lo + (hi - lo) * t), screen);
                if (p.z < camera.nearClip) continue;
                a = glm::min(a, Vec2(p));
                b = glm::max(b, Vec2(p));
            }
    a = glm::max(a, Vec2(0.0f));
    b = glm::min(b, screen);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

bool overlaps(const GuiRect& a, const GuiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// No on-screen control covers any gun's barrel or body, nor the crosshair, at 16:9, 21:9 and 4:3.
TEST(GamePlayScene, TheControlsLeaveEveryGunAndTheCrosshairClear) {
    RealHunt h;
    ASSERT_TRUE(h.loaded) << h.error;
    h.startHunt();
    const auto* controls = h.main().cf->get<OnScreenControls>();
    ASSERT_NE(controls, nullptr);
    const Camera& camera = *h.main().Player_ref->findChild("Head/Camera")->get<Camera>();
    for (const Vec2 screen : {Vec2(1280, 720), Vec2(2560, 1080), Vec2(1024, 768)}) {
        const float u = std::min(screen.x, screen.y);
        const GuiRect crosshair{screen.x / 2 - 0.06f * u, screen.y / 2 - 0.06f * u, 0.12f * u, 0.12f * u};
        for (const auto& c : controls->layout(screen)) {
            const GuiRect r{c.centre.x - c.radius, c.centre.y - c.radius, 2 * c.radius, 2 * c.radius};
            EXPECT_FALSE(overlaps(r, crosshair)) << c.name << " at " << screen.x << "x" << screen.y;
            for (std::size_t k = 0; k < h.main().ActualGuns.size(); ++k) {
                SceneObject* gun = h.main().ActualGuns[k].get();
                SceneObject* model = gun->findChild("Model");
                ASSERT_NE(model, nullptr);
                const GuiRect g = projectedBounds(model, camera, screen);
                EXPECT_FALSE(overlaps(r, g))
                    << c.name << " covers gun " << k + 1 << " at " << screen.x << "x" << screen.y << ": gun "
                    << g.x << "," << g.y << " " << g.width << "x" << g.height;
            }
        }
    }
}

// A dinosaur of the creature pack in front of the player, with its game behaviours.
SceneObject* raptorAhead(RealHunt& h, float distance) {
    SceneObject* camera = h.main().Player_ref->findChild("Head/Camera");
    const Vec3 eye = camera->position();
    const Vec3 ahead = camera->forward() * distance;
    SceneObject* dino = h.w.instantiate("Levels/Species/Raptor", nullptr,
                                        Vec3(eye.x + ahead.x, eye.y - 1.85f, eye.z + ahead.z),
                                        quatFromEuler(Vec3(0, camera->eulerAngles().y + 180, 0)));
    h.frames(1);
    return dino;
}

void aimAt(RealHunt& h, SceneObject* part) {
    SceneObject* gun = h.main().Guns_[0].get();
    gun->lookAt(part->transformPoint(part->get<Collider>()->center));
}

KitGun* inHand(RealHunt& h) {
    SceneObject* gun = h.main().Guns_[0].get();
    for (const auto& c : gun->components())
        if (auto* k = dynamic_cast<KitGun*>(c.get())) return k;
    return nullptr;
}

// Where a line of GUI text is drawn: its own measured width, placed in its rectangle as the
// renderer places it.
GuiRect drawnText(const GuiCommand& c, TextRaster& font) {
    const Vec2 size = font.measure(c.text, static_cast<int>(std::lround(c.size)));
    const float w = std::min(size.x, c.rect.width);
    float x = c.rect.x;
    if (c.align == GuiAlign::Centre) x += (c.rect.width - w) * 0.5f;
    if (c.align == GuiAlign::Right) x += c.rect.width - w;
    return {x, c.rect.y + (c.rect.height - size.y) * 0.5f, w, size.y};
}

// The HUD's own words (ammo, reload, zone) never run into each other, at every screen shape and
// while the gun reloads too.
TEST(GamePlayScene, TheHudsWordsStayApartAtEveryShapeAndWhileReloading) {
    TextRaster font;
    if (!font.ready()) GTEST_SKIP() << "no font";
    RealHunt h;
    ASSERT_TRUE(h.loaded) << h.error;
    h.startHunt();
    KitGun* gun = inHand(h);
    ASSERT_NE(gun, nullptr);
    for (const Vec2 screen : {Vec2(1280, 720), Vec2(1680, 720), Vec2(960, 720), Vec2(720, 1280)}) {
        Gui::setScreenSize(screen);
        h.w.system<UiSystem>()->setScreenSize(screen);
        for (const bool reloading : {false, true}) {
            gun->reloading = reloading;
            h.frames(1);
            std::vector<GuiCommand> words;
            for (const GuiCommand& c : Gui::commands())
                if (c.kind == GuiCommand::Kind::Text) words.push_back(c);
            ASSERT_FALSE(words.empty());
            for (std::size_t i = 0; i < words.size(); ++i)
                for (std::size_t j = i + 1; j < words.size(); ++j)
                    EXPECT_FALSE(overlaps(drawnText(words[i], font), drawnText(words[j], font)))
                        << '"' << words[i].text << "\" and \"" << words[j].text << "\" at " << screen.x << "x"
                        << screen.y << (reloading ? " while reloading" : "");
        }
    }
    Gui::setScreenSize({1280, 720});
}

// The hunt's screens (mission, HUD, pause, win, loss) at every shape, upright too: every button on
// the screen, no word off it, into another or to the edges of its box.
TEST(GamePlayScene, EveryScreenOfTheHuntFitsAtEveryShape) {
    const char* const steps[] = {"mission", "hunt", "Pause_", "Levelcmp_UI", "LevelFail_Uifun"};
    for (const Vec2 size : {Vec2(1280, 720), Vec2(1680, 720), Vec2(960, 720), Vec2(720, 1280), Vec2(768, 1024)}) {
        for (const std::string step : steps) {
            const std::string at =
                step + " at " + std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
            RealHunt h;
            ASSERT_TRUE(h.loaded) << h.error;
            h.w.system<UiSystem>()->setScreenSize(size);
            h.frames(30);
            if (step != "mission") {
                h.w.findFirst<MissionObj_Script>()->Hunt();
                h.frames(60);
                if (step != "hunt") h.main().call(step);
                h.frames(200);
            }
            bool skipped = false;
            for (const std::string& fault : test::screenFaults(h.w, &skipped)) ADD_FAILURE() << at << ": " << fault;
            if (skipped) GTEST_SKIP() << "no font to measure words with";
        }
    }
}

TEST(GamePlayScene, AHeadShotFliesTheBulletCameraAndCountsTheKill) {
    RealHunt h;
    ASSERT_TRUE(h.loaded) << h.error;
    h.startHunt();
    SceneObject* dino = raptorAhead(h, 12);
    ASSERT_NE(dino, nullptr);
    Ref<SceneObject> body = dino;
    aimAt(h, dino->findChild("Body/Neck/Head"));
    inHand(h)->fire();
    EXPECT_EQ(h.main().Headshots, 1);
    h.frames(1);
    ASSERT_TRUE(h.main().I_Am_Bullet);
    EXPECT_TRUE(h.w.findByName("HeadHit")->activeSelf());
    h.frames(60);
    EXPECT_EQ(h.main().IAmDead, 1);
    EXPECT_TRUE(body);
    h.frames(150);
    EXPECT_FALSE(body);
    EXPECT_FALSE(h.main().I_Am_Bullet);
}

// In the X-ray view only the organ shown takes a shot; the kill word names the one the shot hit
// and counted, also where another organ lies in front of it once the view is back to normal.
TEST(GamePlayScene, TheKillWordNamesTheOrganTheShotCounted) {
    const struct {
        std::int32_t part;
        const char* path;
        Vec3 offset; // from the organ's middle, in its own space
        const char* word;
        std::int32_t Script_Main::*counter;
    } organs[] = {{1, "Body/Heart", Vec3(0.0f), "HEART SHOT", &Script_Main::Heartshot},
                  {2, "Body/Lung", Vec3(0.0f), "LUNG SHOT", &Script_Main::Lungshot},
                  {2, "Body/Lung", Vec3(0.0f, -0.12f, 0.0f), "LUNG SHOT", &Script_Main::Lungshot}};
    for (const auto& organ : organs) {
        SCOPED_TRACE(std::string(organ.word) + " low " + std::to_string(organ.offset.y));
        RealHunt h;
        ASSERT_TRUE(h.loaded) << h.error;
        h.startHunt();
        SceneObject* dino = raptorAhead(h, 12);
        ASSERT_NE(dino, nullptr);
        dino->get<Default_script>()->i = organ.part;
        h.main().X_ray_Node = true;
        h.frames(1);
        SceneObject* part = dino->findChild(organ.path);
        h.main().Guns_[0]->lookAt(part->transformPoint(part->get<Collider>()->center.get() + organ.offset));
        inHand(h)->fire();
        EXPECT_EQ(h.main().*organ.counter, 1);
        h.frames(60);
        ASSERT_EQ(h.main().IAmDead, 1) << "landed";
        SceneObject* word = h.w.findByName("KillWord");
        ASSERT_NE(word, nullptr);
        EXPECT_TRUE(word->activeInHierarchy());
        EXPECT_EQ(word->get<TextLabel>()->text, organ.word);
    }
}

// The gun in hand goes away in the frame of the kill shot, before the bullet's first frame (a gun
// change or the guns put away by the controller): the kill cam still flies, lands and hands back,
// and the kill counts.
TEST(GamePlayScene, AGunChangeInTheFrameOfTheKillShotKeepsTheBulletCameraFlying) {
    RealHunt h;
    ASSERT_TRUE(h.loaded) << h.error;
    h.startHunt();
    SceneObject* dino = raptorAhead(h, 12);
    ASSERT_NE(dino, nullptr);
    Ref<SceneObject> body = dino;
    aimAt(h, dino->findChild("Body/Neck/Head"));
    inHand(h)->fire();
    ASSERT_EQ(h.main().Headshots, 1);
    h.main().Change_Gun_Fun();
    h.frames(1);
    SceneObject* bullet = h.main().I_Am_Bullet.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->activeInHierarchy());
    EXPECT_EQ(bullet->parent(), nullptr);
    Ref<Camera> camera = h.w.findByName("BulletCamera")->get<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(Camera::cutaway(h.w), camera->object()) << "the bullet camera is the top one";
    h.frames(60);
    EXPECT_EQ(h.main().IAmDead, 1);
    h.frames(150);
    EXPECT_FALSE(body);
    EXPECT_FALSE(h.main().I_Am_Bullet);
    EXPECT_FALSE(camera);
}

// While the kill cam flies the HUD is hidden, and taps on its buttons' places do nothing: not the
// GUN button, not pause; once the view is back they work again.
TEST(GamePlayScene, TheHudsHiddenButtonsTakeNoTapsDuringTheKillCam) {
    RealHunt h;
    ASSERT_TRUE(h.loaded) << h.error;
    h.startHunt();
    SceneObject* dino = raptorAhead(h, 20);
    ASSERT_NE(dino, nullptr);
    aimAt(h, dino->findChild("Body/Neck/Head"));
    auto* ui = h.w.system<UiSystem>();
    auto centre = [&](const char* name) {
        const auto r = ui->screenRect(*h.w.findByName(name));
        EXPECT_TRUE(r) << name;
        return r ? Vec2(r->x + r->width / 2, r->y + r->height / 2) : Vec2(0.0f);
    };
    const Vec2 gun = centre("ChangeGun");
    ASSERT_NE(ui->hitTest(gun), nullptr) << "the GUN button takes taps before the shot";
    inHand(h)->fire();
    h.frames(2);
    ASSERT_TRUE(Camera::cutaway(h.w));
    h.w.input().tap(gun);
    h.frames(2);
    EXPECT_EQ(h.main().gunval, 0) << "a hidden GUN button changed the gun";
    for (const UiSystem::Element& e : ui->elements())
        EXPECT_TRUE(e.worldSpace || e.object->isDescendantOf(Camera::cutaway(h.w))) << e.object->path();
    h.frames(240);
    ASSERT_FALSE(Camera::cutaway(h.w));
    h.w.input().tap(gun);
    h.frames(2);
    EXPECT_EQ(h.main().gunval, 1);
}

// In a window the kill cam's flight plays in slow motion: the window runs fewer world frames per
// second, but the same frames, so the bullet lands on the same world frame as in a run stepped
// frame by frame. The impact and the hold play at full speed.
TEST(GamePlayScene, TheKillCamFlightIsSlowMotionInAWindowWithTheSameFrames) {
    long landedAt[2] = {0, 0};
    for (bool window : {false, true}) {
        RealHunt h;
        ASSERT_TRUE(h.loaded) << h.error;
        h.startHunt();
        SceneObject* dino = raptorAhead(h, 40);
        ASSERT_NE(dino, nullptr);
        aimAt(h, dino->findChild("Body/Neck/Head"));
        inHand(h)->fire();
        h.frames(1);
        ASSERT_TRUE(h.main().I_Am_Bullet);
        const auto* bullet = h.main().I_Am_Bullet->get<Bullet_Script>();
        FixedStep pacing(dt);
        int pictures = 0;
        const long start = h.w.frame();
        while (!bullet->Once_ && pictures < 1000) {
            if (window)
                pacing.advance(h.w, dt * Camera::paceOf(h.w));
            else
                h.frames(1);
            ++pictures;
        }
        ASSERT_TRUE(bullet->Once_);
        landedAt[window] = h.w.frame();
        if (window) {
            const double framesPerPicture = static_cast<double>(h.w.frame() - start) / pictures;
            EXPECT_NEAR(framesPerPicture, 0.4, 0.05) << "the flight is slow motion";
            EXPECT_EQ(Camera::paceOf(h.w), 1.0f) << "the impact plays at full speed";
        }
    }
    EXPECT_EQ(landedAt[0], landedAt[1]);
}

TEST(GamePlayScene, TwoBodyShotsKillThroughTheDinosaursOwnHealth) {
    RealHunt h;
    ASSERT_TRUE(h.loaded) << h.error;
    h.startHunt();
    SceneObject* dino = raptorAhead(h, 12);
    ASSERT_NE(dino, nullptr);
    aimAt(h, dino->findChild("Body"));
    inHand(h)->fire();
    EXPECT_TRUE(h.w.findByName("BodyHit")->activeSelf());
    EXPECT_NE(h.w.findByName("Blood"), nullptr);
    h.frames(120); // the sniper's bolt
    aimAt(h, dino->findChild("Body"));
    inHand(h)->fire();
    h.frames(2);
    EXPECT_EQ(h.main().IAmDead, 1);
    EXPECT_EQ(h.main().Headshots, 0);
}

// A dinosaur dies once, whichever comes first: its last hit point or a head shot's bullet. The
// other one, coming while it falls, neither starts the fall again nor counts a second kill.
TEST(GamePlayScene, ADyingDinosaurKeepsFallingWhenTheOtherDeathComesToo) {
    enum class Order { WoundsThenHeadShot, HeadShotThenWoundsInFlight, HeadShotThenWoundsAfterLanding };
    for (Order order : {Order::WoundsThenHeadShot, Order::HeadShotThenWoundsInFlight,
                        Order::HeadShotThenWoundsAfterLanding}) {
        SCOPED_TRACE(static_cast<int>(order));
        RealHunt h;
        ASSERT_TRUE(h.loaded) << h.error;
        h.startHunt();
        SceneObject* dino = raptorAhead(h, 12);
        ASSERT_NE(dino, nullptr);
        Ref<SceneObject> alive = dino;
        dino->get<Default_script>()->Health_ = 1;
        const Animator* animator = dino->getInChildren<Animator>(true);
        ASSERT_NE(animator, nullptr);
        // The gun's own shot, so the sniper's bolt does not hold the second one back.
        auto shoot = [&](const char* part) {
            aimAt(h, dino->findChild(part));
            h.main().Guns_[0]->get<raycastfire>()->fire();
        };
        auto bulletLanded = [&] {
            const SceneObject* bullet = h.main().I_Am_Bullet.get();
            return bullet && !bullet->child(0)->get<MeshRenderer>()->enabled();
        };
        if (order == Order::WoundsThenHeadShot) {
            shoot("Body");
            h.frames(2);
            shoot("Body/Neck/Head");
        } else {
            shoot("Body/Neck/Head");
            h.frames(1);
            if (order == Order::HeadShotThenWoundsAfterLanding) {
                for (int k = 0; k < 120 && !bulletLanded(); ++k)
                    h.frames(1);
                h.frames(20);
                ASSERT_EQ(animator->currentStateName(), "Die");
            }
            ASSERT_TRUE(h.main().I_Am_Bullet);
            shoot("Body");
        }
        ASSERT_EQ(h.main().Headshots, 1);
        ASSERT_EQ(dino->get<Default_script>()->Health_, 0) << "the body shot hit";
        float fallen = animator->currentStateName() == "Die" ? animator->stateTime() : 0.0f;
        int dyingFrames = 0;
        for (int k = 0; k < 300 && alive; ++k) {
            h.frames(1);
            if (!alive || animator->currentStateName() != "Die") continue;
            EXPECT_GE(animator->stateTime(), fallen) << "the fall started again at frame " << k;
            fallen = animator->stateTime();
            ++dyingFrames;
        }
        EXPECT_FALSE(alive);
        EXPECT_GT(dyingFrames, 60);
        EXPECT_EQ(h.main().IAmDead, 1);
    }
}

// Something solid just behind the gun, where the kill cam starts its chase: the camera stays on the
// bullet's side of it, and the bullet's flight and the kill go exactly as without the arm.
TEST(GamePlayScene, TheKillCamStaysOutOfWhatIsBehindItAndTheShotGoesAsWithout) {
    struct Run {
        std::vector<Vec3> bullet;
        long landed = 0;
        int kills = 0;
        int blocked = 0; // frames with the wall between the bullet and its camera
    };
    auto fly = [](bool arm) {
        Run run;
        RealHunt h;
        EXPECT_TRUE(h.loaded) << h.error;
        h.startHunt();
        SceneObject* dino = raptorAhead(h, 20);
        // A thin plate lying along the start of the bullet's way, just above it, where the chase
        // rides 0.1 above the bullet; the shot's ray from the gun passes over it.
        SceneObject* headPart = dino->findChild("Body/Neck/Head");
        const Vec3 start = h.main().Guns_[0]->get<raycastfire>()->GunInst_place->position();
        const Vec3 end = headPart->transformPoint(headPart->get<Collider>()->center) - Vec3(0, 0, 2);
        const Vec3 way = glm::normalize(end - start);
        SceneObject* wall = h.w.createObject("Wall");
        wall->setPosition(start + way * 2.25f + Vec3(0, 0.1f, 0));
        wall->lookAt(end + Vec3(0, 0.1f, 0));
        wall->add<BoxCollider>()->size = Vec3(0.6f, 0.06f, 3.5f);
        aimAt(h, dino->findChild("Body/Neck/Head"));
        inHand(h)->fire();
        SceneObject* camera = h.w.findByName("BulletCamera");
        EXPECT_EQ(h.main().Headshots, 1) << "the plate took the shot";
        if (!camera) return run;
        if (!arm) camera->get<SpringArm>()->setEnabled(false);
        auto* physics = h.w.system<PhysicsWorld>();
        for (int k = 0; k < 200; ++k) {
            h.frames(1);
            SceneObject* b = h.main().I_Am_Bullet.get();
            if (!b) break;
            run.bullet.push_back(b->position());
            if (!run.landed && b->get<Bullet_Script>()->Once_) run.landed = h.w.frame();
            const Vec3 eye = b->findChild("BulletCamera")->position();
            RaycastHit hit;
            if (physics->raycast(b->position(), eye - b->position(), glm::distance(eye, b->position()), hit, ~2u) &&
                hit.collider.get() == wall->get<BoxCollider>())
                ++run.blocked;
        }
        run.kills = h.main().IAmDead;
        return run;
    };
    const Run without = fly(false), with = fly(true);
    EXPECT_GT(without.blocked, 0) << "the wall never stood between the bullet and its camera";
    EXPECT_EQ(with.blocked, 0);
    EXPECT_EQ(with.bullet, without.bullet);
    EXPECT_EQ(with.landed, without.landed);
    EXPECT_EQ(with.kills, 1);
    EXPECT_EQ(without.kills, 1);
}

// ---- dinohunt sim on the real scene

struct SimRun {
    int status = -1;
    nlohmann::json dump;
};

SimRun sim(const std::vector<std::string>& args, const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path() / ("dh_gameplay_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto scriptFile = dir / "script.json";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> all = {
        "sim",      "--scene",           "GamePlay", "--prefs", (dir / "p.db").string(),
        "--script", scriptFile.string(), "--dump",   "-"};
    all.insert(all.end(), args.begin(), args.end());
    const test::GameRun run = test::runGame(all);
    std::filesystem::remove_all(dir);
    SimRun r;
    r.status = run.status;
    r.dump = nlohmann::json::parse(run.out, nullptr, false);
    return r;
}

const nlohmann::json* find(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

const nlohmann::json* behaviour(const nlohmann::json& object, const std::string& type) {
    for (const auto& b : object["behaviours"])
        if (b["type"] == type) return &b;
    return nullptr;
}

TEST(GamePlaySim, AScriptStartsTheHuntCyclesTheGunAndPauses) {
    const SimRun r = sim({"--set", "Amrif=1", "--set", "Minigun=1", "--set", "Slugger=2", "--set", "SelGun=8",
                          "--set", "Lev=0", "--set", "sound=0", "--frames", "120"},
                         R"([{"frame": 1, "enable": true, "behaviour": "Script_Main"},
                          {"frame": 30, "call": "Change_Gun_Fun", "behaviour": "Script_Main"},
                          {"frame": 60, "call": "Pause_", "behaviour": "Script_Main"}])");
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(r.dump.is_object());
    const auto* statics = find(r.dump, "Static");
    ASSERT_NE(statics, nullptr);
    const auto& fields = (*behaviour(*statics, "Script_Main"))["fields"];
    const std::string guns = "Player/Head/Camera/WeaponRoot/Guns/";
    EXPECT_EQ(fields["Guns_"], (nlohmann::json{guns + "Gun8", guns + "Gun1"}));
    EXPECT_EQ(fields["gunval"], 1);
    EXPECT_TRUE((*find(r.dump, guns + "Gun1"))["active"].get<bool>());
    EXPECT_FALSE((*find(r.dump, guns + "Gun8"))["active"].get<bool>());
    EXPECT_TRUE((*find(r.dump, "PauseScreen"))["active"].get<bool>());
    int clicks = 0;
    for (const auto& e : r.dump["events"])
        if (e["kind"] == "sound" && e["object"] == "Btn") ++clicks;
    EXPECT_EQ(clicks, 1);
}

TEST(GamePlaySim, AStoreWithoutGunsGivesAnEmptyHandThatFiresNothing) {
    const SimRun r = sim({"--set", "SelGun=40", "--set", "Lev=57", "--frames", "200"},
                         R"([{"frame": 1, "enable": true, "behaviour": "Script_Main"},
                          {"frame": 2, "activate": true, "object": "GrassEnvi"},
                          {"frame": 10, "button": "z", "held": true},
                          {"frame": 20, "call": "Change_Gun_Fun", "behaviour": "Script_Main"},
                          {"frame": 30, "call": "GunReload", "behaviour": "Script_Main", "arg": 0}])");
    ASSERT_EQ(r.status, 0);
    const auto& fields = (*behaviour(*find(r.dump, "Static"), "Script_Main"))["fields"];
    EXPECT_TRUE(fields["Guns_"].empty());
    EXPECT_TRUE((*find(r.dump, "Player"))["active"].get<bool>());
    for (const auto& e : r.dump["events"])
        EXPECT_FALSE(e["kind"] == "sound" &&
                     e["object"].get<std::string>().find("/Guns/") != std::string::npos)
            << e.dump();
}

// Holding the HUD's fire control runs the gun's auto-fire driver: one shot 0.4 s after the control
// goes down and one every 0.4 s after, not the kit gun's own rate (6 a second for gun 1).
TEST(GamePlaySim, HoldingTheFireControlShootsEveryFourTenthsThroughTheDriver) {
    struct Case {
        int releaseFrame; // 0: held to the end
        int frames;
        int shots;
    };
    // The control goes down at frame 10; 24 frames are 0.4 s. Runs end between two repeats.
    const Case cases[] = {{0, 22, 0}, {0, 46, 1}, {0, 142, 5}, {94, 200, 3}};
    for (const Case& c : cases) {
        std::string script = R"([{"frame": 1, "enable": true, "behaviour": "Script_Main"},
                                 {"frame": 2, "activate": true, "object": "GrassEnvi"},
                                 {"frame": 10, "button": "Shoot", "held": true})";
        if (c.releaseFrame)
            script +=
                R"(, {"frame": )" + std::to_string(c.releaseFrame) + R"(, "button": "Shoot", "held": false})";
        script += "]";
        const SimRun r = sim({"--set", "Amrif=1", "--set", "SelGun=1", "--set", "Lev=57", "--frames",
                              std::to_string(c.frames)},
                             script);
        ASSERT_EQ(r.status, 0);
        const auto* gun = find(r.dump, "Player/Head/Camera/WeaponRoot/Guns/Gun1");
        ASSERT_NE(gun, nullptr);
        const auto& kit = (*behaviour(*gun, "Generic"))["fields"];
        EXPECT_EQ(kit["magazine"].get<int>() - kit["ammo"].get<int>(), c.shots)
            << c.frames << " frames, released at " << c.releaseFrame;
        EXPECT_EQ((*behaviour(*gun, "Test_UiShoot"))["enabled"].get<bool>(), c.releaseFrame == 0);
    }
}

} // namespace
} // namespace dh
