/*
 * Loads small scenes of probes that write each hook they receive to a log, changes the scene, and
 * compares the log during the change and after the next frame. Creation and activation happen at
 * once, start waits for the next frame, and destruction waits for the end of a frame, so most
 * tests drain the log between the two. Later tests check lookups against the tree, tag lookups
 * against a plain walk after each change, and lastly the order of a whole frame's phases.
 */
#include "RuntimeFixtures.h"

namespace dh::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public RuntimeTest {};

TEST_F(LifecycleTest, LoadCreatesAndActivatesAtOnceAndStartsBeforeTheFirstFrame) {
    // During onCreate the whole scene is already in the world, as a load is atomic.
    hookSpy() = [](TestProbe& p, const std::string& hook) {
        // Runs inside A's create hook. D is the last object of the scene, so finding it from the
        // first one shows that loading builds the objects before it runs their hooks.
        if (hook == "create" && p.who() == "A")
            hookLog().push_back(p.world().findByName("D") ? "A sees D" : "A misses D");
    };
    load(R"([{"name": "A", "components": [{"type": "TestProbe"}],
              "children": [{"name": "B", "components": [{"type": "TestProbe", "enabled": false}]}]},
             {"name": "C", "active": false, "components": [{"type": "TestProbe"}]},
             {"name": "D", "components": [{"type": "TestProbe"}]}])");
    // B is active but its behaviour is disabled, so it is created and not activated. C is inactive
    // and gets no hook at all.
    EXPECT_EQ(takeLog(), (Lines{"A:create", "A sees D", "A:activate", "B:create", "D:create", "D:activate"}));
    frames(1);
    // The phases are not interleaved per object: starts come before frames, and frames before GUI
    // calls.
    EXPECT_EQ(takeLog(), (Lines{"A:start", "D:start", "A:frame", "D:frame", "A:gui", "D:gui"}));
    frames(1);
    EXPECT_EQ(takeLog(), (Lines{"A:frame", "D:frame", "A:gui", "D:gui"}));
}

// P has an active child K and an inactive child Off; P and K have run a frame before each action.
struct ActivationCase {
    const char* name;
    std::function<void(World&)> act;
    Lines atOnce;    // hooks during the action
    Lines nextFrame; // hooks of the frame after it
};

// GoogleTest finds this by argument type, and so prints a case by its name instead of its raw
// bytes.
void PrintTo(const ActivationCase& c, std::ostream* os) {
    *os << c.name;
}

class ActivationTest : public RuntimeTest, public ::testing::WithParamInterface<ActivationCase> {};

// The path lookup reaches inactive objects too, as P/Off shows, so a case can change a behaviour
// before its first activation.
TestProbe* probeAt(World& w, const char* path) {
    return w.findByPath(path)->get<TestProbe>();
}
void setActive(World& w, const char* path, bool on) {
    w.findByPath(path)->setActive(on);
}

// The frame expected when nothing is newly started: no start line for P or K.
const Lines kBothFrame = {"P:frame", "K:frame", "P:gui", "K:gui"};

// Names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
const ActivationCase kActivationCases[] = {
    {"DeactivatingAParentDeactivatesItsChildren",
     [](World& w) { setActive(w, "P", false); },
     {"P:deactivate", "K:deactivate"},
     {}},
    {"ReactivatingAParentActivatesWithoutANewCreateOrStart",
     [](World& w) {
         setActive(w, "P", false);
         setActive(w, "P", true);
     },
     {"P:deactivate", "K:deactivate", "P:activate", "K:activate"},
     kBothFrame},
    {"ActivatingAnActiveObjectDoesNothing",
     [](World& w) {
         // Setting a state that already holds must not produce a second activate, neither for the
         // parent nor for the child.
         setActive(w, "P", true);
         setActive(w, "P/K", true);
     },
     {},
     kBothFrame},
    {"FirstActivationCreatesThenStartsBeforeTheFrame",
     [](World& w) { setActive(w, "P/Off", true); },
     {"Off:create", "Off:activate"},
     {"Off:start", "P:frame", "K:frame", "Off:frame", "P:gui", "K:gui", "Off:gui"}},
    {"AChildActivatedUnderAnInactiveParentWaitsForTheParent",
     [](World& w) {
         // Switching Off on under an inactive P logs nothing yet. When P returns, the hooks follow
         // the tree: P, K, then Off, which is created only now.
         setActive(w, "P", false);
         setActive(w, "P/Off", true);
         setActive(w, "P", true);
     },
     {"P:deactivate", "K:deactivate", "P:activate", "K:activate", "Off:create", "Off:activate"},
     {"Off:start", "P:frame", "K:frame", "Off:frame", "P:gui", "K:gui", "Off:gui"}},
    {"DisablingABehaviourDeactivatesIt",
     [](World& w) { probeAt(w, "P/K")->setEnabled(false); },
     {"K:deactivate"},
     {"P:frame", "P:gui"}},
    {"ReenablingActivatesWithoutANewStart",
     [](World& w) {
         probeAt(w, "P/K")->setEnabled(false);
         probeAt(w, "P/K")->setEnabled(true);
     },
     {"K:deactivate", "K:activate"},
     kBothFrame},
    {"ADisabledBehaviourIsSkippedWhenItsObjectComesBack",
     [](World& w) {
         setActive(w, "P", false);
         // K was already deactivated along with P, so disabling it gives no second deactivate
         // line, and P's return passes it by.
         probeAt(w, "P/K")->setEnabled(false);
         setActive(w, "P", true);
     },
     {"P:deactivate", "K:deactivate", "P:activate"},
     {"P:frame", "P:gui"}},
    {"ADisabledBehaviourGetsOnlyOnCreateOnFirstActivation",
     [](World& w) {
         // Disabling comes before the first activation. Creation depends on the object becoming
         // active, activation and start also on the behaviour being enabled.
         probeAt(w, "P/Off")->setEnabled(false);
         setActive(w, "P/Off", true);
     },
     {"Off:create"},
     kBothFrame},
    {"EnablingItLaterActivatesAndStartsIt",
     [](World& w) {
         probeAt(w, "P/Off")->setEnabled(false);
         setActive(w, "P/Off", true);
         // The behaviour was created when its object became active, so enabling it adds only the
         // activation now and the start in the next frame.
         probeAt(w, "P/Off")->setEnabled(true);
     },
     {"Off:create", "Off:activate"},
     {"Off:start", "P:frame", "K:frame", "Off:frame", "P:gui", "K:gui", "Off:gui"}},
    {"MovingUnderAnInactiveParentDeactivates",
     [](World& w) { w.findByPath("P/K")->setParent(w.findByPath("P/Off")); },
     {"K:deactivate"},
     {"P:frame", "P:gui"}},
    {"AnotherBehaviourEnabledFromOnCreateIsCreatedFirst",
     [](World& w) {
         SceneObject* off = w.findByPath("P/Off");
         // Off is inactive, so adding a behaviour runs no hooks yet and leaves time to set its
         // label and disable it.
         auto* second = off->add<TestProbe>();
         second->label = "Off2";
         second->setEnabled(false);
         // The second behaviour is enabled before its own turn to be created, so its create and
         // activate run nested inside the first one's create, ahead of the first one's activate.
         // Starts follow that activation order, Off2 before Off, while frame and GUI calls keep
         // the order in which the behaviours were added.
         probeAt(w, "P/Off")->when["create"] = [second](TestProbe&) { second->setEnabled(true); };
         off->setActive(true);
     },
     {"Off:create", "Off2:create", "Off2:activate", "Off:activate"},
     {"Off2:start", "Off:start", "P:frame", "K:frame", "Off:frame", "Off2:frame", "P:gui", "K:gui", "Off:gui",
      "Off2:gui"}},
};

TEST_P(ActivationTest, HooksFollowActiveInHierarchyAndEnabled) {
    const ActivationCase& c = GetParam();
    load(R"([{"name": "P", "components": [{"type": "TestProbe"}],
              "children": [{"name": "K", "components": [{"type": "TestProbe"}]},
                           {"name": "Off", "active": false, "components": [{"type": "TestProbe"}]}]}])");
    // Gets the starts of P and K out of the way, so a start line seen later comes from the action.
    frames(1);
    takeLog();
    c.act(world);
    EXPECT_EQ(takeLog(), c.atOnce);
    frames(1);
    EXPECT_EQ(takeLog(), c.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, ActivationTest, ::testing::ValuesIn(kActivationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, RunTimeAddCreatesAndActivatesAtOnceAndStartsBeforeTheNextFrame) {
    TestProbe* a = world.createObject("A")->add<TestProbe>();
    EXPECT_EQ(takeLog(), (Lines{"A:create", "A:activate"}));
    SceneObject* idle = world.createObject("Idle");
    idle->setActive(false);
    idle->add<TestProbe>();
    // An inactive object holds back even the create hook.
    EXPECT_EQ(takeLog(), Lines{});

    // Added during a frame: created at once, first framed after its start in the next frame.
    a->when["frame"] = [](TestProbe& self) {
        self.world().createObject("N", self.object())->add<TestProbe>();
        // Removes the hook after one run, so that later frames do not add further N objects.
        self.when.erase("frame");
    };
    frames(1);
    // N is created and activated in the middle of the frame but gets neither a frame nor a GUI
    // call in it, as it has not started.
    EXPECT_EQ(takeLog(), (Lines{"A:start", "A:frame", "N:create", "N:activate", "A:gui"}));
    frames(1);
    EXPECT_EQ(takeLog(), (Lines{"N:start", "A:frame", "N:frame", "A:gui", "N:gui"}));

    idle->setActive(true);
    EXPECT_EQ(takeLog(), (Lines{"Idle:create", "Idle:activate"}));
    EXPECT_NE(world.findByName("Idle")->addByTypeName("TestProbe"), nullptr);
    // An unknown type name gives null and adds nothing: the log below holds a single create and
    // activate, from the known type.
    EXPECT_EQ(world.findByName("Idle")->addByTypeName("NoSuchType"), nullptr);
    EXPECT_EQ(takeLog(), (Lines{"Idle:create", "Idle:activate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameWithOnDeactivateFirst) {
    load(R"([{"name": "A", "components": [{"type": "TestProbe"}]},
             {"name": "B", "components": [{"type": "TestProbe"}],
              "children": [{"name": "BC", "components": [{"type": "TestProbe"}]}]},
             {"name": "Idle", "active": false, "components": [{"type": "TestProbe"}]}])");
    frames(1);
    takeLog();
    Ref<SceneObject> b = world.findByName("B");
    Ref<SceneObject> child = world.findByPath("B/BC");
    Ref<TestProbe> childProbe = probe("B/BC");
    // The second argument includes inactive objects in the search; without it Idle would not be
    // found.
    Ref<SceneObject> idle = world.findByName("Idle", true);

    // A comes first in frame order, so B and BC are already marked for destruction when their own
    // frame hooks run.
    probe("A")->when["frame"] = [](TestProbe& self) {
        self.world().destroy(self.world().findByName("B"));
        self.world().destroy(self.world().findByName("Idle", true));
    };
    // Later in the same frame the doomed objects are still found and still run; in onDeactivate too.
    hookSpy() = [&](TestProbe& p, const std::string& hook) {
        if (p.who() == "BC" && (hook == "frame" || hook == "deactivate"))
            hookLog().push_back(p.world().findByPath("B/BC") && childProbe ? "BC found" : "BC gone");
    };
    frames(1);
    // B and BC still run their frame, then deactivate from parent to child before the GUI pass, so
    // only A draws. Idle was never activated and therefore leaves no deactivate line.
    EXPECT_EQ(takeLog(), (Lines{"A:frame", "B:frame", "BC:frame", "BC found", "B:deactivate", "BC:deactivate",
                                "BC found", "A:gui"}));
    EXPECT_TRUE(b.gone());
    EXPECT_TRUE(child.gone());
    EXPECT_TRUE(childProbe.gone());
    EXPECT_TRUE(idle.gone());
    // A Ref to a destroyed object is gone and compares equal to null, yet it is not empty: it
    // still differs from one that was never set.
    EXPECT_FALSE(b.empty());
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(world.findByName("B", true), nullptr);
    // Both destroyed roots have left the list, so only A remains.
    EXPECT_EQ(world.rootCount(), 1u);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItFindableUntilTheEndOfTheFrame) {
    load(R"([{"name": "A", "components": [{"type": "TestProbe"}, {"type": "TestProbe", "label": "A2"}]}])");
    frames(1);
    takeLog();
    Ref<TestProbe> first = probe("A");
    world.destroy(first.get());
    // The destroyed component still comes first on its object, ahead of A2, until the frame ends.
    EXPECT_EQ(probe("A"), first.get());
    frames(1);
    // The first probe gets its last frame call and its deactivate, and is missing from the GUI
    // pass. The second one goes on undisturbed.
    EXPECT_EQ(takeLog(), (Lines{"A:frame", "A2:frame", "A:deactivate", "A2:gui"}));
    EXPECT_TRUE(first.gone());
    ASSERT_NE(probe("A"), nullptr);
    EXPECT_EQ(probe("A")->label, "A2");
    EXPECT_EQ(world.findByName("A")->components().size(), 1u);
}

TEST_F(LifecycleTest, DestroyWithADelayWaitsOnGameTime) {
    load(R"([{"name": "A", "components": [{"type": "TestProbe"}]},
             {"name": "B", "components": [{"type": "TestProbe"}]}])");
    Ref<SceneObject> a = world.findByName("A");
    Ref<TestProbe> bProbe = probe("B");
    world.destroy(a.get(), 0.5f);
    // At 0.25 s a frame, A goes at the end of the second frame and this component at the end of
    // the third.
    world.destroy(bProbe.get(), 0.75f);
    frames(1);
    EXPECT_TRUE(a && bProbe);
    frames(1);
    EXPECT_TRUE(a.gone());
    EXPECT_TRUE(bProbe);
    frames(1);
    EXPECT_TRUE(bProbe.gone());
    // Destroying a component leaves the object that held it in the scene.
    EXPECT_NE(world.findByName("B"), nullptr);
}

TEST_F(LifecycleTest, AnInactiveObjectIsNotGone) {
    SceneObject* o = world.createObject("A");
    TestProbe* p = o->add<TestProbe>();
    Ref<SceneObject> ref = o;
    Ref<TestProbe> probeRef = p;
    // A Ref that was never set counts as empty and as gone, so gone() alone does not tell that an
    // object once existed.
    Ref<SceneObject> never;
    o->setActive(false);
    // Passes the end of two frames, where a pending destruction would have taken effect.
    frames(2);
    EXPECT_FALSE(ref.gone());
    EXPECT_EQ(probeRef.get(), p);
    EXPECT_TRUE(never.empty() && never.gone());
}

TEST_F(LifecycleTest, FindingSkipsInactiveObjectsUnlessAskedAndWalksTheTreeInOrder) {
    // Six objects carry the tag but only A, B and C are active in the tree: Hidden and Off are
    // switched off themselves, and Under is active but has an inactive parent.
    load(R"([{"name": "A", "tag": "Dino",
              "children": [{"name": "Hidden", "tag": "Dino", "active": false, "components": [{"type": "TestFields"}]},
                           {"name": "B", "tag": "Dino"}]},
             {"name": "Off", "tag": "Dino", "active": false,
              "children": [{"name": "Under", "tag": "Dino", "components": [{"type": "TestFields"}]}]},
             {"name": "C", "tag": "Dino", "components": [{"type": "TestFields"}]}])");
    auto names = [](const std::vector<SceneObject*>& objects) {
        Lines out;
        for (const SceneObject* o : objects)
            out.push_back(o->name);
        return out;
    };
    EXPECT_EQ(world.findWithTag("Dino"), world.findByName("A"));
    EXPECT_EQ(names(world.findAllWithTag("Dino")), (Lines{"A", "B", "C"}));
    // A walk started from inside another one leaves the outer walk whole.
    Lines outer;
    // Each visit starts further walks of the same tree. If walks shared their progress, the outer
    // one would skip or repeat objects.
    world.visitActive([&](SceneObject& o) {
        outer.push_back(o.name);
        EXPECT_EQ(names(world.findAllWithTag("Dino")), (Lines{"A", "B", "C"})) << "inside " << o.name;
    });
    EXPECT_EQ(outer, (Lines{"A", "B", "C"}));
    EXPECT_EQ(world.findWithTag("Nobody"), nullptr);
    EXPECT_EQ(world.findByName("Hidden"), nullptr);
    EXPECT_EQ(world.findByName("Under"), nullptr); // its parent is inactive
    EXPECT_EQ(world.findByName("Under", true), world.findByPath("Off/Under"));
    auto* cFields = world.findByName("C")->get<TestFields>();
    EXPECT_EQ(world.findFirst<TestFields>(), cFields);
    // Hidden sits under A and so comes before C in tree order once inactive objects count.
    EXPECT_EQ(world.findFirst<TestFields>(true), world.findByPath("A/Hidden")->get<TestFields>());
    EXPECT_EQ(world.findFirstByTypeName("TestFields"), cFields);
    EXPECT_EQ(world.findAll<TestFields>().size(), 1u);
    EXPECT_EQ(world.findAll<TestFields>(true).size(), 3u);
}

// The objects found by tag are kept between frames and indexed by tag; whatever changes, they are
// what a walk finds, and the first found is the walk's first.
TEST_F(LifecycleTest, TaggedObjectsFoundAreWhatAWalkFindsAfterEveryChange) {
    load(R"([{"name": "Herd", "children": [{"name": "A", "tag": "Dino"}, {"name": "B", "tag": "Dino"}]},
             {"name": "Pen", "active": false, "children": [{"name": "C", "tag": "Dino"}]},
             {"name": "Rock", "tag": "Untagged"}])");
    auto find = [&](const char* name) { return world.findByName(name, true); };
    // Works out the expected result by reading each active object's tag afresh. The lists hold
    // pointers in walk order, so comparing them checks order as well as content.
    auto walked = [&](std::string_view tag) {
        std::vector<SceneObject*> out;
        world.visitActive([&](SceneObject& o) {
            if (o.tag == tag) out.push_back(&o);
        });
        return out;
    };
    // The steps build on each other and run in this order on one scene. For example, Rock is
    // tagged Dino first, so it is the only Dino left when Herd is switched off, and it is later
    // destroyed with Herd because it was moved there.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"loaded", [] {}},
        {"a tag written", [&] { find("Rock")->tag = "Dino"; }},
        {"and taken away", [&] { find("A")->tag = "Dead"; }},
        {"a parent switched off", [&] { find("Herd")->setActive(false); }},
        {"an inactive parent switched on",
         [&] {
             find("Pen")->setActive(true);
             find("Herd")->setActive(true);
         }},
        {"an object added", [&] { world.createObject("D", find("Herd"))->tag = "Dino"; }},
        {"an object added two deep",
         [&] { world.createObject("E", world.createObject("Nest", find("Pen")))->tag = "Dino"; }},
        {"siblings reordered",
         [&] {
             find("B")->setParent(nullptr, false);
             find("B")->setParent(find("Herd"), false);
         }},
        {"a root moved ahead of another", [&] { find("Rock")->setParent(find("Herd"), false); }},
        {"an object destroyed", [&] { world.destroy(find("B")); }},
        {"a tree destroyed", [&] { world.destroy(find("Herd")); }},
        {"a tag copied from another", [&] { find("E")->tag = find("C")->tag; }},
        {"the last one retagged", [&] {
             // Leaves C as the only Dead and no Dino at all, which covers a lookup for a tag whose
             // last holder has changed.
             find("C")->tag = "Dead";
             find("E")->tag = "";
         }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // The first pass looks right after the change, when a destroyed object is still in the
        // tree; the second looks after a frame has removed it.
        for (int pass = 0; pass < 2; ++pass) {
            const std::string when = what + (pass == 0 ? ", in the same frame" : "");
            // Checking both tags shows that a retagged object leaves the old list as well as
            // joining the new one.
            for (std::string_view tag : {"Dino", "Dead"}) {
                const std::vector<SceneObject*> expected = walked(tag);
                EXPECT_EQ(world.findAllWithTag(tag), expected) << when << ", " << tag;
                EXPECT_EQ(world.findWithTag(tag), expected.empty() ? nullptr : expected.front()) << when << ", " << tag;
            }
            frames(1);
        }
    }
}

// Frame order: input, onStart, onFrame in creation order, due delayed calls, routines, systems,
// end-of-frame destruction and scene change, GUI pass.
bool gSystemLogs = false;

// The flag keeps this system silent outside the frame order test, so that its line does not appear
// in the other logs.
struct TestOrderSystem : WorldSystem {
    void step(World&) override {
        if (gSystemLogs) hookLog().push_back("system");
    }
};
// The initialiser runs the registration before the tests start. The constant exists to hold its
// result, which the test below asserts.
const bool kOrderSystemRegistered =
    World::registerSystem(typeid(TestOrderSystem), [] { return std::make_unique<TestOrderSystem>(); });

Routine logAfterAFrame(std::string line) {
    co_await nextFrame();
    hookLog().push_back(line);
}

TEST_F(LifecycleTest, AFrameRunsItsPhasesInTheDocumentedOrder) {
    ASSERT_TRUE(kOrderSystemRegistered);
    load(R"([{"name": "Keep", "keepOnLoad": true, "components": [{"type": "TestProbe"}]},
             {"name": "B", "components": [{"type": "TestProbe"}]},
             {"name": "C", "components": [{"type": "TestProbe"}]}])");
    // Puts the starts of the loaded probes behind us, so that N's is the only start in the
    // observed frame.
    frames(1);
    TestProbe* keep = probe("Keep");
    // With the step of 0.25 s below, this call comes due in exactly the observed frame.
    keep->invokeLater("Ping", 0.25f);
    keep->startRoutine(logAfterAFrame("routine"));
    TestProbe* n = world.createObject("N")->add<TestProbe>();
    // N is added after that first frame, so its start falls into the observed one and can tell
    // whether input is already there.
    n->when["start"] = [](TestProbe& self) {
        if (self.world().input().pressed("Fire")) hookLog().push_back("N sees Fire");
    };
    world.destroy(world.findByName("C"));
    // Neither this nor the destroy above acts at once: C, B and N all still run their frame hooks.
    world.loadScene("TestNext");
    takeLog();

    gSystemLogs = true;
    // The press goes in after the frame has begun and before it runs, which is why N's start sees
    // it.
    world.beginFrame(0.25f);
    world.input().press("Fire");
    world.runFrame();
    gSystemLogs = false;
    // C goes first as it was destroyed, then the scene change takes B and N, while Keep stays
    // because of keepOnLoad. The new scene is created before the GUI pass, but Next has not
    // started and so only Keep draws.
    EXPECT_EQ(takeLog(), (Lines{"N:start", "N sees Fire", "Keep:frame", "B:frame", "C:frame", "N:frame",
                                "Keep:Ping", "routine", "system", "C:deactivate", "B:deactivate",
                                "N:deactivate", "Next:create", "Next:activate", "Keep:gui"}));
    frames(1);
    // Keep was started long ago and does not start again with the new scene; Next starts now and
    // from here on gets frame and GUI calls.
    EXPECT_EQ(takeLog(), (Lines{"Next:start", "Keep:frame", "Next:frame", "Keep:gui", "Next:gui"}));
}

} // namespace
} // namespace dh::test
