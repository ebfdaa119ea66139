/*
 * Checks when coroutines started on a behaviour resume and when they are stopped. The small
 * routines log through say into the same list as the probes' hooks; a test starts one with
 * startRoutine, steps the world in frames of 0.25 seconds, then takes the log and filters it with
 * own. Starting runs a routine at once up to its first wait, and the freed markers show when its
 * frame is destroyed.
 */
#include <algorithm>

#include "RuntimeFixtures.h"

namespace dh::test {
namespace {

using Lines = std::vector<std::string>;

// The text must not contain a colon, since own takes such lines for hook lines and drops them.
void say(const std::string& line) {
    hookLog().push_back(line);
}

// Logs when the routine's frame is freed, so a stopped routine can be seen to be gone.
struct FreedMarker {
    // Build the marker in place as a local of the routine: a copy would log its line a second time
    // when destroyed.
    std::string line;
    ~FreedMarker() { say(line); }
};

// An awaitable with nothing but ready(). It holds a pointer, so the test can change the flag while
// the routine waits, and the flag must outlive that wait.
struct Flag {
    const bool* set;
    bool ready() const { return *set; }
};

Routine waitsFrames(int n) {
    for (int i = 0; i < n; ++i)
        co_await nextFrame();
    say("done");
}
Routine waitsSeconds(double s) {
    co_await waitSeconds(s);
    say("done");
}
Routine waitsFor(const bool* flag) {
    co_await Flag{flag};
    say("done");
}
Routine waitsForPollable(const bool* flag) {
    co_await Pollable{[flag] { return *flag; }};
    say("done");
}
// Takes the tag by value so that the string lives in the coroutine's frame and not with the
// caller's temporary. The loop has no exit, so the freed line can appear only when the routine is
// stopped from outside.
Routine ticks(std::string tag) {
    FreedMarker marker{tag + " freed"};
    for (int i = 0;; ++i) {
        say(tag + " " + std::to_string(i));
        co_await nextFrame();
    }
}

// Lines of the routines only, without the per-frame hooks.
Lines own(const Lines& log) {
    // Probe lines look like "K:frame" and are dropped; "r 0" and "done" stay.
    Lines out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [](const std::string& l) { return l.find(':') == std::string::npos; });
    return out;
}

class RoutineTest : public RuntimeTest {
protected:
    // The probe sits on a child so that tests can also act on the parent.
    TestProbe* single() {
        load(R"([{"name": "P", "children": [{"name": "K", "components": [{"type": "TestProbe"}]}]}])");
        return probe("P/K");
    }
};

TEST_F(RoutineTest, AWaitEndsOnTheFrameItComesDue) {
    struct Case {
        const char* name;
        std::function<Routine(const bool*)> make;
        int flagFrame; // the flag is set before this frame
        int doneFrame;
    };
    // At 0.25 seconds a frame, 0.5 seconds is due on frame 2 and 0.6 on frame 3, where 0.75 have
    // passed. A flagFrame of 0 matches no frame, because counting starts at 1.
    const Case cases[] = {
        {"one frame", [](const bool*) { return waitsFrames(1); }, 0, 1},
        {"three frames", [](const bool*) { return waitsFrames(3); }, 0, 3},
        {"zero seconds still waits a frame", [](const bool*) { return waitsSeconds(0); }, 0, 1},
        {"half a second", [](const bool*) { return waitsSeconds(0.5); }, 0, 2},
        {"0.6 seconds", [](const bool*) { return waitsSeconds(0.6); }, 0, 3},
        {"awaitable", [](const bool* f) { return waitsFor(f); }, 3, 3},
        {"pollable", [](const bool* f) { return waitsForPollable(f); }, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProbe* p = single();
        bool flag = false;
        p->startRoutine(c.make(&flag));
        int done = 0;
        // Five frames leave room beyond the latest expected one; if the routine has not ended by
        // then, done stays 0 and the comparison fails.
        for (int f = 1; f <= 5 && !done; ++f) {
            if (f == c.flagFrame) flag = true;
            frames(1);
            if (own(takeLog()) == Lines{"done"}) done = f;
        }
        EXPECT_EQ(done, c.doneFrame);
    }
}

TEST_F(RoutineTest, ARoutineStartedInAFrameResumesInTheNextOne) {
    TestProbe* p = single();
    // The hook starts the routine in the middle of a frame. It then erases itself, so later frames
    // start no more; note runs a copy of the action, which outlives the erased entry.
    p->when["frame"] = [](TestProbe& self) {
        self.startRoutine(ticks("r"));
        self.when.erase("frame");
    };
    frames(1);
    EXPECT_EQ(own(takeLog()), Lines{"r 0"});
    frames(1);
    EXPECT_EQ(own(takeLog()), Lines{"r 1"});
    p->stopRoutines();
    // No frame is stepped in between: stopping frees the routine right away.
    EXPECT_EQ(own(takeLog()), Lines{"r freed"});
}

TEST_F(RoutineTest, ARoutineStopsWithItsObjectButNotWithItsBehaviour) {
    struct Case {
        const char* name;
        std::function<void(World&)> act;
        Lines then; // over the next two frames
    };
    // Destruction waits for the end of the frame, so the routine still runs in that frame.
    const Lines stopped = {"r freed"}, stoppedAtEndOfFrame = {"r 2", "r freed"};
    // By now "r 0" and "r 1" have been logged and discarded, so a routine that lives on shows 2
    // and 3. Disabling the behaviour leaves it running, deactivating the object ends it before
    // another tick, and reactivating does not bring it back.
    const Case cases[] = {
        {"behaviour disabled",
         [](World& w) { w.findByPath("P/K")->get<TestProbe>()->setEnabled(false); },
         {"r 2", "r 3"}},
        {"object deactivated", [](World& w) { w.findByPath("P/K")->setActive(false); }, stopped},
        {"parent deactivated", [](World& w) { w.findByPath("P")->setActive(false); }, stopped},
        {"object deactivated and reactivated",
         [](World& w) {
             w.findByPath("P/K")->setActive(false);
             w.findByPath("P/K")->setActive(true);
         },
         stopped},
        {"behaviour destroyed", [](World& w) { w.destroy(w.findByPath("P/K")->get<TestProbe>()); },
         stoppedAtEndOfFrame},
        {"object destroyed", [](World& w) { w.destroy(w.findByPath("P/K")); }, stoppedAtEndOfFrame},
        {"parent destroyed", [](World& w) { w.destroy(w.findByPath("P")); }, stoppedAtEndOfFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProbe* p = single();
        p->startRoutine(ticks("r"));
        frames(1);
        takeLog();
        c.act(world);
        frames(2);
        EXPECT_EQ(own(takeLog()), c.then);
    }
}

// A routine cannot be freed while it is executing, so it runs on after setActive and is ended at
// the next co_await; the last line must not be logged.
Routine deactivatesItsOwnObject(SceneObject* self) {
    FreedMarker marker{"freed"};
    co_await nextFrame();
    self->setActive(false);
    say("ran on to its next wait");
    co_await nextFrame();
    say("resumed after deactivation");
}

Routine startsAnother(TestProbe* owner) {
    co_await nextFrame();
    owner->startRoutine(ticks("inner"));
    say("outer done");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    TestProbe* p = single();
    p->startRoutine(startsAnother(p));
    // Started second so that it resumes second: in frame 1 the inner routine already exists when
    // the object is deactivated. It is freed inside setActive, hence "inner freed" comes before
    // "ran on to its next wait".
    p->startRoutine(deactivatesItsOwnObject(p->object()));
    frames(3);
    EXPECT_EQ(own(takeLog()),
              (Lines{"inner 0", "outer done", "inner freed", "ran on to its next wait", "freed"}));
    EXPECT_FALSE(p->object()->activeSelf());
}

TEST_F(RoutineTest, ARoutineOnAnInactiveObjectIsNotStarted) {
    TestProbe* p = single();
    p->object()->setActive(false);
    takeLog();
    p->startRoutine(ticks("r"));
    frames(1);
    // Not even "r 0" or "r freed" appears: calling ticks creates the coroutine without entering
    // its body, so no marker was built.
    EXPECT_EQ(own(takeLog()), Lines{});
    EXPECT_TRUE(logged({"startRoutine", "P/K"}));
}

} // namespace
} // namespace dh::test
