/*
 * Checks how scenes and templates are built from JSON: how references bind, how overrides apply,
 * how run-time copies compare with their template, and how bad input is refused. Most tests load
 * scene text into the fixture's world, step frames, and then compare pointers, dumps or the hook
 * log. Probes write their hooks into that shared log, and takeLog() empties it, so a test drains
 * it just before the step it measures. Template caches sit behind static SceneLoader calls, so
 * tests that depend on what has been read clear them first.
 */
#include "RuntimeFixtures.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/SceneLoader.h"

namespace dh::test {
namespace {

using Lines = std::vector<std::string>;

class SceneLoaderTest : public RuntimeTest {};

// The comparison is strict on an absolute distance, so a NaN in either vector gives false and
// fails the caller's check.
bool near(Vec3 a, Vec3 b) {
    return glm::length(a - b) < 1e-4f;
}

TEST_F(SceneLoaderTest, TemplateInstancesTakeOverridesAndBindTheirOwnReferences) {
    // A key in "set" without a prefix addresses the instance's root, while "Body:" sends it to
    // that child. Fan refers to the second critter in two ways, by id as "#c2" and by path as
    // "C2/Body/Head". C1's seven Targets stand against three in the template, so the override has
    // to replace the list and let it grow.
    load(R"([{"name": "Other"},
             {"template": "Test/Critter", "name": "C1", "position": [1, 2, 3],
              "set": {"TestFields.Count": 5, "Body:TestProbe.enabled": false, "TestFields.Target": "Other",
                      "TestFields.Targets": ["Other", "Other", "Other", "Other", "Other", "Other", "Other"]}},
             {"template": "Test/Critter", "name": "C2", "id": "c2"},
             {"name": "Fan", "components": [{"type": "TestFields", "Target": "#c2", "Probe_": "C2/Body/Head"}]}])");
    auto* c1 = world.findByName("C1")->get<TestFields>();
    auto* c2 = world.findByName("C2")->get<TestFields>();
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(c1->Count, 5);
    EXPECT_FALSE(probe("C1/Body")->enabled());
    EXPECT_EQ(c1->Target.get(), world.findByName("Other"));
    ASSERT_EQ(c1->Targets.size(), 7u);
    for (const auto& t : c1->Targets)
        EXPECT_EQ(t.get(), world.findByName("Other"));
    // Probe_ is not overridden on C1, so the template's own reference must have been bound to C1's
    // head and not to C2's, although both instances come from the same file.
    EXPECT_EQ(c1->Probe_.get(), probe("C1/Body/Head"));
    EXPECT_TRUE(near(world.findByName("C1")->position(), Vec3(1, 2, 3)));

    // The untouched instance keeps the template's values, bound inside its own copy.
    EXPECT_EQ(c2->Count, 1);
    EXPECT_TRUE(probe("C2/Body")->enabled());
    EXPECT_EQ(c2->Target.get(), world.findByPath("C2/Body"));
    ASSERT_EQ(c2->Targets.size(), 3u);
    EXPECT_EQ(c2->Targets[1].get(), world.findByPath("C2/Body/Head"));
    EXPECT_EQ(c2->Targets[2].get(), world.findByPath("C2"));
    EXPECT_EQ(c2->Probe_.get(), probe("C2/Body/Head"));
    EXPECT_EQ(world.findByName("C2")->tag, "Critter");
    EXPECT_TRUE(near(world.findByName("C2")->position(), Vec3(0, 0, 7)));

    // Both ways of referring must reach the second critter, which has the same inner names as the
    // first.
    auto* fan = world.findByName("Fan")->get<TestFields>();
    EXPECT_EQ(fan->Target.get(), world.findByName("C2"));
    EXPECT_EQ(fan->Probe_.get(), probe("C2/Body/Head"));
}

TEST_F(SceneLoaderTest, InstantiatingAtRunTimePlacesTheCopyBeforeItsHooksRun) {
    // Holder is moved and turned so that local and world positions cannot be confused: a child at
    // local (0, 0, 7) ends up 7 units from (10, 0, 0), but not at (10, 0, 7).
    load(R"([{"name": "Holder", "position": [10, 0, 0], "euler": [0, 90, 0]},
             {"name": "Closed", "active": false}])");
    const Quat turned = quatFromEuler({0, 180, 0});
    struct Case {
        const char* parent;
        // Chooses the overload that takes a world position and rotation; without it the copy keeps
        // the template's local pose.
        bool placed;
        Lines hooks;
    };
    // Each object gets create and activate together before its child gets either, so the hooks run
    // parent first and not in one pass per hook.
    const Lines created = {"critter:create", "critter:activate", "Body:create",
                           "Body:activate",  "head:create",      "head:activate"};
    // Closed is inactive, so a copy made under it must run no hook at all, though it is still
    // built, placed and bound.
    for (const Case& c : {Case{nullptr, true, created}, Case{"Holder", true, created},
                          Case{"Holder", false, created}, Case{"Closed", true, {}}}) {
        SCOPED_TRACE(std::string(c.parent ? c.parent : "no parent") + (c.placed ? " placed" : ""));
        // The extra true is what lets the lookup find Closed, which is inactive. A null here would
        // quietly turn that case into one without a parent.
        SceneObject* parent = c.parent ? world.findByName(c.parent, true) : nullptr;
        // No case expects this position, so if the spy never fires, the comparison with the
        // expected place fails.
        Vec3 seen(-1);
        // The spy reads the position from inside the root's create hook. Placing the copy only
        // after its hooks had run would leave the final position right and still fail here.
        hookSpy() = [&](TestProbe& p, const std::string& hook) {
            if (p.who() == "critter" && hook == "create") seen = p.object()->position();
        };
        takeLog();
        SceneObject* o = c.placed ? world.instantiate("Test/Critter", parent, Vec3(5, 0, 0), turned)
                                  : world.instantiate("Test/Critter", parent);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(takeLog(), c.hooks);
        EXPECT_EQ(o->parent(), parent);
        // A given position is in world space even under Holder. Without one, the template's (0, 0,
        // 7) is taken in the parent's frame, or as it stands when there is no parent.
        const Vec3 where = c.placed ? Vec3(5, 0, 0)
                           : parent ? parent->transformPoint(Vec3(0, 0, 7))
                                    : Vec3(0, 0, 7);
        EXPECT_TRUE(near(o->position(), where));
        if (!c.hooks.empty()) {
            EXPECT_TRUE(near(seen, where));
        }
        if (c.placed) {
            // A quaternion and its negative are the same rotation, hence the absolute value. A dot
            // product of 0.9999 allows a difference of about 1.6 degrees.
            EXPECT_GT(std::abs(glm::dot(o->rotation(), turned)), 0.9999f);
        }
        EXPECT_EQ(o->get<TestFields>()->Target.get(), o->findChild("Body"));
        // The spy holds a reference to this iteration's local, so it has to be dropped before that
        // local goes out of scope.
        hookSpy() = nullptr;
    }
}

// Everything a copy is made of, with references as paths.
Json dump(const SceneObject& o) {
    // Components and children go into arrays, so two dumps are equal only if the order of both
    // matches as well as the content.
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        Json fields = Json::object();
        // The fields come from the type's own table, so a field added there is compared without
        // any change here.
        for (const auto& f : c->type()->fields) fields[f.name] = f.write(*c);
        comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", fields}});
    }
    Json children = Json::array();
    for (std::size_t i = 0; i < o.childCount(); ++i) children.push_back(dump(*o.child(i)));
    // Local values are used, so an object's entry does not depend on where its ancestors stand.
    const Vec3 p = o.localPosition(), e = o.localEulerAngles(), s = o.localScale();
    return {{"name", o.name},       {"tag", o.tag},
            {"active", o.activeSelf()}, {"transform", {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z}},
            {"components", comps},  {"children", children}};
}

TEST_F(SceneLoaderTest, ACopyMadeAtRunTimeEqualsTheTemplateBuiltFromItsFile) {
    load(R"([{"template": "Test/Pack"}])");
    const Json built = dump(*world.findByName("Pack"));
    world.destroy(world.findByName("Pack"));
    // The destroyed instance leaves at the end of a frame, so one is stepped before the first copy
    // is made.
    frames(1);
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        SceneObject* pack = world.instantiate("Test/Pack");
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(dump(*pack), built);
        // Equal dumps show only that both sides agree on values and paths. These checks pin a real
        // value and real pointers, which must lead into this copy and not into another one.
        auto* leader = pack->findChild("Leader")->get<TestFields>();
        EXPECT_EQ(leader->Count, 9);
        ASSERT_EQ(leader->Targets.size(), 3u);
        EXPECT_EQ(leader->Targets[0].get(), pack->findChild("Follower"));
        EXPECT_EQ(leader->Targets[2].get(), pack->findChild("Leader"));
        EXPECT_EQ(leader->Target.get(), pack->findChild("Leader/Body"));
        EXPECT_EQ(pack->get<TestFields>()->Target.get(), pack->findChild("Leader/Body/Head"));
        world.destroy(pack);
        frames(1);
    }
}

// A template the scene names is copied ahead; what a frame gets handed must be a whole copy of its
// own, however many are taken in a frame, whatever was done to the ones handed out before.
TEST_F(SceneLoaderTest, CopiesMadeAheadAreWholeAndTheirOwn) {
    // The scene names the template twice, once as an instance, which gives the reference dump, and
    // once in a field that could spawn it.
    load(R"([{"template": "Test/Pack"}, {"name": "Gun", "components": [{"type": "TestFields", "Spawn": "Test/Pack"}]}])");
    const Json built = dump(*world.findByName("Pack"));
    std::vector<SceneObject*> made;
    for (int frame = 0; frame < 8; ++frame) {
        // Frames 0, 3 and 6 take three copies and the other five take one, 14 in all, so single
        // requests and bursts alternate.
        for (int copy = 0; copy < (frame % 3 == 0 ? 3 : 1); ++copy) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " copy " << copy);
            SceneObject* pack = world.instantiate("Test/Pack");
            ASSERT_NE(pack, nullptr);
            // None of the earlier copies is destroyed, so a repeated address can only mean that
            // the same object was handed out twice.
            EXPECT_EQ(std::find(made.begin(), made.end(), pack), made.end());
            EXPECT_EQ(dump(*pack), built);
            auto* leader = pack->findChild("Leader")->get<TestFields>();
            ASSERT_EQ(leader->Targets.size(), 3u);
            EXPECT_EQ(leader->Targets[0].get(), pack->findChild("Follower"));
            // The copy is spoiled after it has been checked. If a later copy shared anything with
            // this one, its dump would show 99 or the moved Leader.
            leader->Count = 99;
            pack->findChild("Leader")->setLocalPosition(Vec3(7, 7, 7));
            made.push_back(pack);
        }
        frames(1);
    }
}

TEST_F(SceneLoaderTest, AMissingOrBrokenTemplateAtRunTimeIsOneLogLine) {
    // The names cover a missing file, a template with a bad field, a path that climbs out of the
    // folder, a template that instances itself, and a pair that instance each other.
    for (const char* name : {"Test/NoSuchTemplate", "Test/Broken", "../escape", "Test/Self", "Test/PingA"}) {
        SCOPED_TRACE(name);
        Log::clear();
        EXPECT_EQ(world.instantiate(name), nullptr);
        ASSERT_EQ(Log::recent().size(), 1u);
        EXPECT_NE(Log::recent()[0].find(name), std::string::npos) << Log::recent()[0];
    }
    // Broken has already failed once in the loop above, so this also shows that a repeated failure
    // is reported again in full.
    Log::clear();
    world.instantiate("Test/Broken");
    EXPECT_TRUE(logged({"templates/Test/Broken.json", "Broken/Part", "TestFields.Speed"}));
    // This test loads no scene, so any root found here would be left over from a failed template.
    EXPECT_EQ(world.rootCount(), 0u);
}

// A first copy made in some frame must not read and check its file there: what the scene's fields
// name, on inactive objects too, and what those templates name in turn, is read while it loads.
// A bad one is left alone, so its first copy still reports it as one log line.
TEST_F(SceneLoaderTest, TemplatesTheScenesFieldsNameAreReadWhileItLoads) {
    // Without this, a template read by an earlier test would count as ready and the checks below
    // would prove nothing.
    SceneLoader::clearCaches();
    load(R"([{"name": "Gun", "active": false, "components": [{"type": "TestFields", "Spawn": "Test/Launcher",
               "Spawns": ["Test/Critter", "Test/Broken", "Test/Self", "Test/NoSuchTemplate", ""]}]}])");
    // Test/Fan does not appear in the scene text, so it can only have been reached through one of
    // the templates that do.
    for (const char* name : {"Test/Launcher", "Test/Fan", "Test/Critter"})
        EXPECT_TRUE(SceneLoader::templateReady(name)) << name;
    // Pack is a good template that nothing here names, so it shows that reading ahead follows
    // references and does not take in the whole folder.
    for (const char* name : {"Test/Broken", "Test/Self", "Test/NoSuchTemplate", "Test/Pack"})
        EXPECT_FALSE(SceneLoader::templateReady(name)) << name;
    EXPECT_TRUE(Log::recent().empty());
    EXPECT_EQ(world.instantiate("Test/Broken"), nullptr);
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_TRUE(logged({"templates/Test/Broken.json", "Broken/Part", "TestFields.Speed"}));
}

// The suite's own templates and scenes come from its folder; the game's assets hold none of them.
TEST_F(SceneLoaderTest, TestTemplatesAndScenesComeOnlyFromTheSuitesFolder) {
    const char* suite = std::getenv("DINOHUNT_TEST_SCENES");
    ASSERT_TRUE(suite && *suite);
    // The pointer from getenv may not outlive a change to the environment, so the value is copied
    // before the variable is unset.
    const std::string scenes = suite;
    SceneLoader::clearCaches();
    ::unsetenv("DINOHUNT_TEST_SCENES");
    // The results are held in variables so that the folder is set again before anything is
    // checked.
    const bool shippedTemplate = world.instantiate("Test/Critter") != nullptr;
    const bool shippedScene = SceneLoader::sceneExists("TestAllFields");
    ::setenv("DINOHUNT_TEST_SCENES", scenes.c_str(), 1);
    // Whatever was remembered while the variable was unset is dropped, so the lookups below start
    // afresh.
    SceneLoader::clearCaches();
    EXPECT_FALSE(shippedTemplate);
    EXPECT_FALSE(shippedScene);
    EXPECT_NE(world.instantiate("Test/Critter"), nullptr);
    EXPECT_TRUE(SceneLoader::sceneExists("TestAllFields"));
}

TEST_F(SceneLoaderTest, ABadFileIsOneErrorNamingFileObjectAndFieldAndNothingOfItJoins) {
    struct Case {
        const char* name;
        std::string text;
        // Every one of these fragments has to appear in the single error line.
        std::vector<std::string> mentions;
    };
    // Nesting of `levels` objects, each the only child of the one before.
    const auto nested = [](int levels) {
        // Two levels give an N whose only child is an N with an empty child list; the closing text
        // grows in step with the opening.
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "N", "children": [)";
            close += "]}";
        }
        return R"({"objects": [)" + open + close + "]}";
    };
    const auto fans = [](int count) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + R"({"template": "Test/Fan"})";
        return text + "]}";
    };
    // An error inside a template names the template's file instead of TestBad; for the mutual pair
    // that is PingB, where the loop closes. Objects are named by path, as in 'A/B'. A depth of 300
    // is just past the bound of 256, while 20000 would strain any code that recursed before
    // checking. The 1000 fans are short text, and it is their expansion that passes the object
    // bound.
    const Case cases[] = {
        {"malformed JSON", R"({"objects": [{"name": "A",)", {"TestBad", "malformed"}},
        {"not a scene", R"({"things": []})", {"TestBad", "objects"}},
        {"unknown type",
         R"({"objects": [{"name": "A", "components": [{"type": "TestProbe"}, {"type": "NoSuchType"}]}]})",
         {"TestBad", "'A'", "NoSuchType"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "bogus": 1}]}]})",
         {"TestBad", "'A'", "TestProbe.bogus"}},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", {"TestBad", "'A'", "colour"}},
        {"wrong value type in a child",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestFields", "Count": "x"}]}]}]})",
         {"TestBad", "'A/B'", "TestFields.Count"}},
        {"unknown reference",
         R"({"objects": [{"name": "A", "components": [{"type": "TestProbe"}]},
                         {"name": "R", "components": [{"type": "TestFields", "Target": "#nobody"}]}]})",
         {"TestBad", "'R'", "TestFields.Target", "#nobody"}},
        {"unknown path",
         R"({"objects": [{"name": "R", "components": [{"type": "TestFields", "Target": "R/No"}]}]})",
         {"TestBad", "'R'", "TestFields.Target", "R/No"}},
        {"duplicate id",
         R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         {"TestBad", "'B'", "id", "x"}},
        {"unknown template",
         R"({"objects": [{"name": "A"}, {"template": "Test/NoSuch", "name": "T"}]})",
         {"TestBad", "'T'", "template", "Test/NoSuch"}},
        {"bad override",
         R"({"objects": [{"template": "Test/Critter", "name": "T", "set": {"Body:TestFields.Count": 1}}]})",
         {"TestBad", "'T'", "Body:TestFields.Count"}},
        {"broken template",
         R"({"objects": [{"template": "Test/Broken", "name": "T"}]})",
         {"templates/Test/Broken.json", "Part", "TestFields.Speed"}},
        {"template that instances itself",
         R"({"objects": [{"name": "A"}, {"template": "Test/Self", "name": "T"}]})",
         {"templates/Test/Self.json", "'Self'", "template", "Test/Self → Test/Self"}},
        {"templates that instance each other",
         R"({"objects": [{"template": "Test/PingA", "name": "T"}]})",
         {"templates/Test/PingB.json", "PingA/Holder/PingB", "Test/PingA → Test/PingB → Test/PingA"}},
        {"nested past the depth bound", nested(300), {"TestBad", "N/N/N", "deeper than 256 levels"}},
        {"nested to tens of thousands", nested(20000), {"TestBad", "deeper than"}},
        {"instanced past the object bound", fans(1000), {"templates/Test/Fan.json", "more than 1000000 objects"}},
        {"refused by validate",
         R"({"objects": [{"name": "A", "children": [{"name": "V", "components": [{"type": "TestFields", "Count": -101}]}]}]})",
         {"TestBad", "'A/V'", "TestFields", "below -100"}},
    };
    load(R"([{"name": "Keep", "components": [{"type": "TestProbe"}]}])");
    // Keep gets its first frame here, so its start-up hooks are out of the log before the refusals
    // begin.
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takeLog();
        std::string error;
        EXPECT_FALSE(world.loadSceneText("TestBad", c.text, &error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << m << " in: " << error;
        EXPECT_EQ(takeLog(), Lines{}); // nothing half-loaded ran a hook, and the old scene stays
        EXPECT_EQ(world.sceneName(), "TestScene");
        ASSERT_EQ(world.rootCount(), 1u);
        EXPECT_EQ(world.root(0)->name, "Keep");
    }
    // After all the refusals Keep gets just its frame and gui hooks, so it was neither rebuilt nor
    // started again.
    frames(1);
    EXPECT_EQ(takeLog(), (Lines{"Keep:frame", "Keep:gui"}));
}

TEST_F(SceneLoaderTest, ASceneChangeToAnUnknownNameIsOneLogLineAndTheGameGoesOn) {
    load(R"([{"name": "Keep", "components": [{"type": "TestProbe"}]}])");
    frames(1);
    takeLog();
    Log::clear();
    // This only asks for the change. The name is found to be unknown during the next frame, which
    // must still run through to its gui hook.
    world.loadScene("TestNoSuchScene");
    frames(1);
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_NE(Log::recent()[0].find("TestNoSuchScene"), std::string::npos);
    frames(1);
    EXPECT_EQ(takeLog(), (Lines{"Keep:frame", "Keep:gui", "Keep:frame", "Keep:gui"}));
    EXPECT_EQ(world.sceneName(), "TestScene");
    std::string error;
    // The immediate form reports to its caller, through the return value and the error text.
    EXPECT_FALSE(world.loadSceneNow("TestNoSuchScene", &error));
    EXPECT_NE(error.find("TestNoSuchScene"), std::string::npos);
}

TEST_F(SceneLoaderTest, ASceneChangeWaitsForTheEndOfTheFrameAndSurvivorsStay) {
    load(R"([{"name": "Keeper", "keepOnLoad": true, "components": [{"type": "TestProbe"}],
              "children": [{"name": "KC", "components": [{"type": "TestProbe"}]}]},
             {"name": "Holder", "children": [{"name": "Marked", "components": [{"type": "TestProbe"}]}]},
             {"name": "Plain", "components": [{"type": "TestProbe"}]}])");
    world.keepOnLoad(world.findByPath("Holder/Marked")); // marks its root
    frames(1);
    Ref<SceneObject> plain = world.findByName("Plain");
    Ref<TestProbe> kc = probe("Keeper/KC");
    // The call is still pending when the scene changes and fires in the frame after, so a kept
    // object's timers have to survive the change.
    probe("Keeper")->invokeLater("Ping", 0.5f);
    // Keeper runs first in the frame, so the request is made while Marked and Plain still have
    // their frame hooks to come.
    probe("Keeper")->when["frame"] = [](TestProbe& self) {
        self.world().loadScene("TestNext");
        self.when.erase("frame");
    };
    // Later in the same frame the old scene is still there.
    hookSpy() = [](TestProbe& p, const std::string& hook) {
        if (hook == "frame" && p.who() == "Plain")
            hookLog().push_back(p.world().sceneName() +
                                (p.world().findByName("Keeper") ? " with Keeper" : ""));
    };
    takeLog();
    frames(1);
    // The change falls between the frame hooks and the gui hooks. Plain leaves before Next is
    // created, and Next gets no gui call yet because it has not started.
    EXPECT_EQ(takeLog(), (Lines{"Keeper:frame", "KC:frame", "Marked:frame", "Plain:frame",
                                "TestScene with Keeper", "Plain:deactivate", "Next:create", "Next:activate",
                                "Keeper:gui", "KC:gui", "Marked:gui"}));
    EXPECT_EQ(world.sceneName(), "TestNext");
    EXPECT_TRUE(plain.gone());
    EXPECT_TRUE(kc);
    EXPECT_NE(world.findByPath("Holder/Marked"), nullptr);
    frames(1);
    // Next starts before any frame hook of its first full frame, and then runs after the
    // survivors, which keep their earlier order.
    EXPECT_EQ(takeLog(), (Lines{"Next:start", "Keeper:frame", "KC:frame", "Marked:frame", "Next:frame",
                                "Keeper:Ping", "Keeper:gui", "KC:gui", "Marked:gui", "Next:gui"}));
}

} // namespace
} // namespace dh::test
