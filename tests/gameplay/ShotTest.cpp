/*
 * Fires the gun at built dinosaurs and checks what a shot leaves behind: traces, bullets, blood,
 * indicators, zone counters, health and the aim label. A second group covers the level hooks,
 * which a shot runs through the behaviours on the tagged static object, each guarded by a flag on
 * the gun. Those tests read a call log shared by the whole process, so they clear it before the
 * shots they judge.
 */
#include <gtest/gtest.h>

#include "RangeFixture.h"
#include <algorithm>

#include "platform/render/LineRenderer.h"
#include "platform/ui/TextLabel.h"

namespace dh::test {
namespace {

struct ZoneCase {
    const char* name;
    bool xray;
    const char* zone;
    bool killShot;
    int* (*counter)(Script_Main&); // the zone counter that goes up; null for a body hit
    bool headIndicator;
    bool zoneDestroyed;
};

// These accessors return addresses so that a table row can name a counter by function, and the
// test can compare that function with each of the four.
int* heads(Script_Main& m) {
    return &m.Headshots;
}
int* brains(Script_Main& m) {
    return &m.Brainshot;
}
int* hearts(Script_Main& m) {
    return &m.Heartshot;
}
int* lungs(Script_Main& m) {
    return &m.Lungshot;
}

class Zones : public ::testing::TestWithParam<ZoneCase> {};

// A dinosaur has 2 health. A body hit takes one at once and draws blood, while a kill shot
// launches a bullet and leaves the 2 untouched at this moment, though it already hides the health
// bar and stops the movement script.
TEST_P(Zones, SortTheHitByZoneAndXray) {
    const ZoneCase& c = GetParam();
    Range r;
    SceneObject* d = r.dino(c.zone);
    r.frames(1);
    r.main->X_ray_Node = c.xray;
    r.shot->Ui_ = true; // keeps the X-ray view, so only the zone table decides
    r.shot->fire();

    EXPECT_EQ(r.count("Trace"), 1);
    EXPECT_EQ(r.count("Bullet"), c.killShot ? 1 : 0);
    EXPECT_EQ(r.health(d)->Health_, c.killShot ? 2 : 1);
    EXPECT_EQ(r.count("Blood") + r.count("BloodMist"), c.killShot ? 0 : 2);
    EXPECT_EQ(r.shot->Bodyshot->activeSelf(), !c.killShot);
    EXPECT_EQ(r.shot->headshot->activeSelf(), c.headIndicator);
    EXPECT_EQ(d->findChild("HealthBar")->activeSelf(), !c.killShot);
    EXPECT_EQ(d->getByTypeName("MoveScriptDino")->enabled(), !c.killShot);
    // A null counter equals none of the four, so a body hit must leave all of them at zero.
    for (auto* counter : {heads, brains, hearts, lungs})
        EXPECT_EQ(*counter(*r.main), counter == c.counter ? 1 : 0);
    // The zone is looked up a frame later, when a destroyed object is gone from the scene.
    r.frames(1);
    EXPECT_EQ(r.zoneOf(d) == nullptr, c.zoneDestroyed);
}

// The head kills in either view but lights its indicator only outside X-ray. The lung kills only
// in X-ray. The TRex plate never counts as a kill, and it breaks off only outside X-ray.
INSTANTIATE_TEST_SUITE_P(
    Table, Zones,
    ::testing::Values(ZoneCase{"xrayHead", true, "Head", true, heads, false, false},
                      ZoneCase{"xrayBrain", true, "Brain", true, brains, false, false},
                      ZoneCase{"xrayHeart", true, "Heart", true, hearts, false, false},
                      ZoneCase{"xrayLung", true, "Lung", true, lungs, false, false},
                      ZoneCase{"head", false, "Head", true, heads, true, false},
                      ZoneCase{"lungWithoutXray", false, "Lung", false, nullptr, false, false},
                      ZoneCase{"trexPlate", false, "TRex", false, nullptr, false, true},
                      ZoneCase{"trexPlateInXray", true, "TRex", false, nullptr, false, false},
                      ZoneCase{"body", false, "Body", false, nullptr, false, false},
                      ZoneCase{"xrayBody", true, "Untagged", false, nullptr, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shot, OnlyTracesWhatIsNotADinosaur) {
    Range r;
    // The zone is a head but the body carries another tag, so the body's tag has to be checked
    // before the zone matters. The trace appears all the same, and health stays at 2.
    SceneObject* rock = r.dino("Head", 10, "Rock");
    r.frames(1);
    r.shot->fire();
    EXPECT_EQ(r.count("Trace"), 1);
    EXPECT_EQ(r.count("Bullet"), 0);
    EXPECT_EQ(r.health(rock)->Health_, 2);
    EXPECT_FALSE(r.shot->Bodyshot->activeSelf());
}

TEST(Shot, AMissDrawsNothing) {
    Range r;
    r.dino("Head", 150); // beyond the range
    r.frames(1);
    r.shot->fire();
    EXPECT_EQ(r.count("Trace"), 0);
}

TEST(Shot, TheTraceRunsFromTheMuzzleToTheHitAndFades) {
    Range r;
    // Moved off the gun's origin, so the trace's first point shows that it starts at the muzzle
    // and not at the gun.
    SceneObject* muzzle = r.w.createObject("Muzzle", r.rifle);
    muzzle->setLocalPosition(Vec3(0.1f, -0.1f, 0.5f));
    r.shot->currentmuzzle = muzzle;
    r.dino("Body", 10);
    r.frames(1);
    r.shot->fire();
    auto* line = r.w.findByName("Trace")->get<LineRenderer>();
    ASSERT_EQ(line->points.size(), 2u);
    EXPECT_NEAR(glm::distance(line->points[0], muzzle->position()), 0, 1e-5f);
    EXPECT_NEAR(line->points[1].z, 9, 1e-3f); // the near face of the zone box
    // Ten frames, a sixth of a second, outlast the trace.
    r.frames(10);
    EXPECT_EQ(r.count("Trace"), 0);
}

// Each ray acts alone, even when all hit the same animal: five rays give five bullets and add five
// to the head counter at the moment of firing.
TEST(Shot, AFiveRayShotgunLaunchesFiveBullets) {
    Range r;
    SceneObject* d = r.dino("Head");
    r.frames(1);
    standin::calls().clear();
    r.shot->projectilecount = 5;
    r.shot->fire();
    EXPECT_EQ(r.count("Bullet"), 5);
    EXPECT_EQ(r.main->Headshots, 5);
    // A second and a half gives the bullets time to fly the distance and hit.
    r.frames(90);
    // One kill counted per bullet that reaches it.
    int destroyers = 0;
    for (const auto& call : standin::calls())
        destroyers += call == "DestroyDino:Dino" ? 1 : 0;
    EXPECT_EQ(destroyers, 5);
    // Each arriving bullet adds its own component, with no check for one already there.
    EXPECT_EQ(d->getAll<standin::DestroyDino>().size(), 5u);
}

TEST(Shot, SpreadStaysWithinTheInaccuracy) {
    Range r;
    r.dino("Body", 10);
    r.frames(1);
    // The zone box reaches 1 unit from the axis, so even the widest ray hits it and all forty
    // leave a trace.
    r.shot->inaccuracy = 0.05f; // at 9 units at most 0.45 off the axis on each side
    r.shot->projectilecount = 40;
    r.shot->fire();
    EXPECT_EQ(r.count("Trace"), 40);
    float widest = 0;
    r.w.visit([&](SceneObject& o) {
        if (auto* line = o.name == "Trace" ? o.get<LineRenderer>() : nullptr)
            widest = std::max({widest, std::abs(line->points[1].x), std::abs(line->points[1].y)});
    });
    // The lower bound catches a spread that is not applied at all; the upper one is 0.45 with a
    // little room for rounding.
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.46f);
}

// The shot's level hooks, with every flag set on one gun and every level stand-in armed.
struct Hooks : Range {
    standin::Lev10_Script* lev10 = nullptr;
    standin::Lev_16script* lev16 = nullptr;
    standin::Lev_20script* lev20 = nullptr;
    SceneObject* anchor = nullptr;

    // The attack script is disabled before the object becomes active, so an "on" entry in the log
    // comes from a hook that enabled it.
    SceneObject* attacker(const std::string& name) {
        SceneObject* o = w.createObject(name);
        o->setActive(false);
        o->addByTypeName("Attack_Default")->setEnabled(false);
        o->setActive(true);
        return o;
    }
    Hooks() {
        static_cast<standin::Lev_14_script*>(statics->getByTypeName("Lev_14_script"))->Dino3 =
            attacker("L14Dino3");
        auto* lev15 = static_cast<standin::Lev_15_Script*>(statics->getByTypeName("Lev_15_Script"));
        lev15->Dino4 = attacker("L15Dino4");
        lev15->Dino5 = attacker("L15Dino5");
        lev16 = static_cast<standin::Lev_16script*>(statics->getByTypeName("Lev_16script"));
        lev16->Dino4 = attacker("L16Dino4");
        lev16->Dino5 = attacker("L16Dino5");
        lev16->Dino6 = attacker("L16Dino6");
        anchor = w.createObject("L16Anchor");
        lev16->Ref_pos = anchor;
        lev16->Second_Type = true;
        lev20 = static_cast<standin::Lev_20script*>(statics->getByTypeName("Lev_20script"));
        // All ten are there because the hook picks by position: just numbers 5 and 6 are expected
        // to wake.
        for (int i = 0; i < 10; ++i)
            lev20->Dinos_.push_back(attacker("L20Dino" + std::to_string(i)));
        lev20->attack = true;
        lev10 = static_cast<standin::Lev10_Script*>(statics->getByTypeName("Lev10_Script"));
        lev10->can_Attack = true;
        armAll(*shot);
        // Lets the new objects start, then drops whatever that logged, so each test begins with an
        // empty log.
        frames(1);
        standin::calls().clear();
    }
    static void armAll(raycastfire& s) {
        s.Level3 = s.Level10 = s.Lev11 = s.Lev14 = s.Lev15 = s.Lev16 = s.Lev20 = true;
    }
    // The target the attack script was given, or null as long as no hook has set one.
    SceneObject* target(SceneObject* dino) const {
        return static_cast<standin::Attack_Default*>(dino->getByTypeName("Attack_Default"))->Gob_player.get();
    }
};

TEST(ShotHooks, RunInOrderOncePerGun) {
    Hooks h;
    h.main->X_ray_Node = true;
    h.shot->fire();
    // The sixteenth level is absent from this log because its hook hands out targets instead of
    // enabling scripts; the target checks below cover it.
    EXPECT_EQ(standin::calls(),
              (std::vector<std::string>{"Level3_Script.AttackBoth", "Lev10_Script.Attck_first",
                                        "Lev11_Script.Go_Dinos", "Attack_Default.on:L14Dino3",
                                        "Attack_Default.on:L15Dino4", "Attack_Default.on:L15Dino5",
                                        "Attack_Default.on:L20Dino5", "Attack_Default.on:L20Dino6"}));
    EXPECT_FALSE(h.main->X_ray_Node);
    EXPECT_TRUE(h.lev10->can_Attack); // the first hook of the tenth level skips the second
    // The fourth dinosaur is sent to the reference object, the other two to the player.
    EXPECT_EQ(h.target(h.lev16->Dino4.get()), h.anchor);
    EXPECT_EQ(h.target(h.lev16->Dino5.get()), h.player);
    EXPECT_EQ(h.target(h.lev16->Dino6.get()), h.player);
    for (bool flag : {h.shot->Level3, h.shot->Level10, h.shot->Lev11, h.shot->Lev14, h.shot->Lev15,
                      h.shot->Lev16, h.shot->Lev20})
        EXPECT_FALSE(flag);

    // The second shot of the same gun: only the tenth level's second hook, once.
    standin::calls().clear();
    // The first of these shots finds Level10 cleared and can_Attack still true, so it runs the
    // second hook and clears can_Attack. The next shot then has nothing left to run.
    h.shot->fire();
    h.shot->fire();
    EXPECT_EQ(standin::calls(), std::vector<std::string>{"Lev10_Script.Attck_first2"});
    EXPECT_FALSE(h.lev10->can_Attack);

    // Another gun with the flags set runs them again.
    SceneObject* other = h.w.createObject("OtherGun");
    auto* second = other->add<raycastfire>();
    // With no rays, this gun's shot consists of its hooks alone. They run although the first gun
    // has used up its own flag, because the flags belong to the component.
    second->projectilecount = 0;
    second->Level3 = true;
    standin::calls().clear();
    second->fire();
    EXPECT_EQ(standin::calls(), std::vector<std::string>{"Level3_Script.AttackBoth"});
}

TEST(ShotHooks, NoRaysStillRunTheHooksAndEndXray) {
    Hooks h;
    // Something to hit stands in the way, so the missing trace is due to the ray count and not to
    // an empty range.
    h.dino("Head");
    h.frames(1);
    h.shot->projectilecount = 0;
    h.main->X_ray_Node = true;
    h.shot->fire();
    EXPECT_EQ(h.count("Trace"), 0);
    EXPECT_EQ(standin::calls().front(), "Level3_Script.AttackBoth");
    EXPECT_FALSE(h.main->X_ray_Node);
}

TEST(ShotHooks, AUiShotKeepsXrayAndTheTenthLevelsSecondHook) {
    Hooks h;
    // Cleared because the first hook would skip the second by itself; now Ui_ is the one thing
    // holding it back.
    h.shot->Level10 = false;
    h.shot->Ui_ = true;
    h.main->X_ray_Node = true;
    h.shot->fire();
    EXPECT_TRUE(h.main->X_ray_Node);
    EXPECT_TRUE(h.lev10->can_Attack);
    EXPECT_EQ(std::count(standin::calls().begin(), standin::calls().end(), "Lev10_Script.Attck_first2"), 0);
}

// A hook whose level is not ready keeps its flag and tries again at the next shot. The flag is
// cleared when the hook runs, not when it is merely looked at.
TEST(ShotHooks, ConditionalHooksWaitForTheirLevel) {
    Hooks h;
    h.lev16->Second_Type = false;
    h.lev20->attack = false;
    h.shot->fire();
    EXPECT_TRUE(h.shot->Lev16);
    EXPECT_TRUE(h.shot->Lev20);
    EXPECT_EQ(h.target(h.lev16->Dino4.get()), nullptr);
    EXPECT_FALSE(h.lev20->Dinos_[5]->getByTypeName("Attack_Default")->enabled());

    h.lev20->attack = true;
    h.shot->fire();
    EXPECT_FALSE(h.shot->Lev20);
    EXPECT_TRUE(h.lev20->Dinos_[5]->getByTypeName("Attack_Default")->enabled());
}

TEST(ShotHooks, WithoutTheStaticObjectTheyDoNothing) {
    Range r;
    // The object and its behaviours stay in place; changing the tag is enough to hide them from
    // the shot. X-ray ends along with the hooks, so it stays on here as well.
    r.statics->tag = "Untagged";
    Hooks::armAll(*r.shot);
    r.main->X_ray_Node = true;
    standin::calls().clear();
    r.shot->fire();
    EXPECT_TRUE(standin::calls().empty());
    EXPECT_TRUE(r.main->X_ray_Node);
}

// The label has three outcomes: with nothing in sight the text is left alone, a dinosaur writes
// the tag of the zone aimed at, and any other object clears the text.
TEST(AimLabel, NamesTheZoneOfADinosaurOnly) {
    Range r;
    SceneObject* label = r.w.createObject("AimLabel");
    auto* text = label->add<TextLabel>();
    text->text = "before";
    r.shot->_DinoPart = label;
    r.frames(1);
    EXPECT_EQ(text->text, "before"); // nothing in sight

    SceneObject* d = r.dino("Heart", 20);
    r.frames(1);
    EXPECT_EQ(text->text, "Heart");

    // Removed first, since the new object stands at the same distance and the old one could still
    // catch the ray. The two frames cover both the removal and the label's update.
    r.w.destroy(d);
    r.dino("Head", 20, "Rock");
    r.frames(2);
    EXPECT_EQ(text->text, "");
}

} // namespace
} // namespace dh::test
