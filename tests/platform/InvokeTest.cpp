/*
 * Schedules named operations with invokeLater and checks in which frame, in what order and whether
 * at all they reach the hook log. Time moves only through frames(), and takeLog() empties the log,
 * so each test drains it before the stretch it wants to observe. Delays run on the world's clock:
 * cancelling, destroying the behaviour and a clock scale of zero are checked against it, together
 * with timed routines and delayed destruction, which share that clock.
 */
#include <algorithm>

#include "RuntimeFixtures.h"

namespace dh::test {
namespace {

using Lines = std::vector<std::string>;

// Only the delayed calls and timed lines, without the per-frame hooks.
Lines calls(const Lines& log) {
    // Create, activate and deactivate lines pass this filter, so tests drain the log after setting
    // up, and a deactivation can appear among the calls.
    Lines out;
    for (const auto& l : log)
        if (l.find(":frame") == std::string::npos && l.find(":gui") == std::string::npos &&
            l.find(":start") == std::string::npos)
            out.push_back(l);
    return out;
}

class InvokeTest : public RuntimeTest {
protected:
    // The frame (1-based) whose step logged `line`, or 0.
    int frameOf(const std::string& line, int maxFrames, float dt) {
        // The log is drained after each frame, so a match belongs to frame f alone. The search
        // stops at the first match and the remaining frames are not run.
        for (int f = 1; f <= maxFrames; ++f) {
            frames(1, dt);
            Lines log = takeLog();
            if (std::find(log.begin(), log.end(), line) != log.end()) return f;
        }
        return 0;
    }
};

TEST_F(InvokeTest, ADelayedCallComesDueOnGameTime) {
    struct Case {
        float delay, dt;
        int frame;
    };
    // A call fires in the first frame whose time reaches its delay. With 0.3 s and steps of 0.25
    // s, frame 1 ends at 0.25, too early, and frame 2 at 0.5. Zero and negative delays do not fire
    // inside invokeLater but in the next frame.
    for (const Case c : {Case{0.5f, 0.25f, 2}, Case{0.3f, 0.25f, 2}, Case{0, 0.25f, 1}, Case{-1, 0.25f, 1},
                         Case{1, 0.125f, 8}, Case{0.25f, 1.0f, 1}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " dt " << c.dt);
        TestProbe* p = world.createObject("A")->add<TestProbe>();
        takeLog();
        p->invokeLater("Ping", c.delay);
        EXPECT_TRUE(p->isInvoking("Ping"));
        EXPECT_EQ(frameOf("A:Ping", 10, c.dt), c.frame);
        EXPECT_FALSE(p->isInvoking("Ping"));
        world.destroy(p->object());
        // Lets the deferred destruction finish before the next case creates another A.
        frames(1);
    }
}

TEST_F(InvokeTest, ADelayedCallOutlivesDisablingAndDeactivationButDiesWithItsBehaviour) {
    struct Case {
        const char* name;
        std::function<void(World&)> act;
        bool fires;
    };
    // Looks the probe up by path on each use, as the scene is loaded anew for each case.
    auto target = [](World& w) { return w.findByPath("P/K")->get<TestProbe>(); };
    const Case cases[] = {
        {"disabled", [&](World& w) { target(w)->setEnabled(false); }, true},
        {"object inactive", [](World& w) { w.findByPath("P/K")->setActive(false); }, true},
        {"parent inactive", [](World& w) { w.findByPath("P")->setActive(false); }, true},
        {"behaviour destroyed", [&](World& w) { w.destroy(target(w)); }, false},
        {"object destroyed", [](World& w) { w.destroy(w.findByPath("P/K")); }, false},
        {"parent destroyed", [](World& w) { w.destroy(w.findByPath("P")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(R"([{"name": "P", "children": [{"name": "K", "components": [{"type": "TestProbe"}]}]}])");
        target(world)->invokeLater("Ping", 0.5f);
        c.act(world);
        // Runs past the 0.5 s delay, so a count of zero means the call was dropped and not merely
        // late.
        frames(3);
        const Lines log = takeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "K:Ping"), c.fires ? 1 : 0);
    }
}

TEST_F(InvokeTest, CancelDropsAllCallsOrThoseOfOneOperation) {
    TestProbe* p = world.createObject("A")->add<TestProbe>();
    TestProbe* other = world.createObject("B")->add<TestProbe>();
    p->invokeLater("Ping", 0.25f);
    p->invokeLater("Pong", 0.25f);
    p->invokeLater("Ping", 0.5f);
    other->invokeLater("Ping", 0.25f);
    // Drops both Pings of this behaviour, the one at 0.25 s and the one at 0.5 s, but neither its
    // Pong nor the Ping of B.
    p->cancelInvokes("Ping");
    EXPECT_FALSE(p->isInvoking("Ping"));
    EXPECT_TRUE(p->isInvoking("Pong"));
    takeLog();
    // The second frame reaches 0.5 s, where the later Ping would show up had it survived.
    frames(2);
    EXPECT_EQ(calls(takeLog()), (Lines{"A:Pong", "B:Ping"}));

    p->invokeLater("Ping", 0.25f);
    p->invokeLater("Pong", 0.5f);
    p->cancelInvokes();
    EXPECT_FALSE(p->isInvoking("Ping") || p->isInvoking("Pong"));
    p->invokeLater("Pong", 0.25f); // scheduling again after a cancel works
    frames(3);
    EXPECT_EQ(calls(takeLog()), (Lines{"A:Pong"}));
}

// The line is taken by value because a coroutine keeps its parameters across a suspension; a
// reference could dangle by the time the wait ends.
Routine logAfter(std::string line, double seconds) {
    co_await waitSeconds(seconds);
    hookLog().push_back(line);
}

// Never finishes by itself, so the counter must live until the routine is stopped.
Routine countFrames(int* n) {
    for (;;) {
        co_await nextFrame();
        ++*n;
    }
}

TEST_F(InvokeTest, ClockScaleZeroHoldsEveryTimerWhileFramesRun) {
    load(R"([{"name": "A", "components": [{"type": "TestProbe"}]},
             {"name": "B", "components": [{"type": "TestProbe"}]}])");
    TestProbe* a = probe("A");
    Ref<SceneObject> b = world.findByName("B");
    int perFrame = 0;
    a->invokeLater("Ping", 0.25f);
    a->startRoutine(logAfter("timed wait over", 0.25));
    a->startRoutine(countFrames(&perFrame));
    world.destroy(b.get(), 0.25f);
    world.setClockScale(0);
    const double t = world.time();
    takeLog();
    frames(10);
    const Lines paused = takeLog();
    EXPECT_EQ(std::count(paused.begin(), paused.end(), "A:frame"), 10);
    EXPECT_EQ(calls(paused), Lines{});
    // Exact equality holds because a scaled step of zero adds nothing to the time.
    EXPECT_EQ(world.time(), t);
    EXPECT_EQ(world.deltaTime(), 0.0f);
    EXPECT_EQ(perFrame, 10); // a frame wait ignores the clock
    EXPECT_TRUE(b);

    world.setClockScale(1);
    frames(1);
    // One frame of 0.25 s makes all three due together, and they follow the frame's phases:
    // delayed calls, then routines, then destruction.
    EXPECT_EQ(calls(takeLog()), (Lines{"A:Ping", "timed wait over", "B:deactivate"}));
    EXPECT_TRUE(b.gone());
    // The counting routine still points at the local `perFrame`.
    a->stopRoutines();
}

TEST_F(InvokeTest, ACallScheduledWhileCallsRunWaitsForTheNextFrame) {
    TestProbe* p = world.createObject("A")->add<TestProbe>();
    // Pong schedules itself again with no delay. If calls added during the run were run at once,
    // the frame would never end; instead each frame runs one Pong.
    p->when["Ping"] = [](TestProbe& self) { self.invokeLater("Pong", 0); };
    p->when["Pong"] = [](TestProbe& self) { self.invokeLater("Pong", 0); };
    p->invokeLater("Ping", 0.25f);
    takeLog();
    frames(1);
    EXPECT_EQ(calls(takeLog()), (Lines{"A:Ping"}));
    frames(3);
    EXPECT_EQ(calls(takeLog()), (Lines{"A:Pong", "A:Pong", "A:Pong"}));
    // Breaks the chain: no Pong reschedules itself any more, and the pending one is dropped.
    p->when.clear();
    p->cancelInvokes();
}

TEST_F(InvokeTest, EqualDueTimesFireInSchedulingOrder) {
    TestProbe* a = world.createObject("A")->add<TestProbe>();
    TestProbe* b = world.createObject("B")->add<TestProbe>();
    TestProbe* c = world.createObject("C")->add<TestProbe>();
    // C is scheduled before A although it was created last, so the result shows scheduling order
    // and not creation order.
    c->invokeLater("Ping", 0.5f);
    a->invokeLater("Ping", 0.5f);
    b->invokeLater("Pong", 0.25f);
    b->invokeLater("Ping", 0.5f);
    a->invokeLater("Pong", 0.5f);
    takeLog();
    frames(1);
    EXPECT_EQ(calls(takeLog()), (Lines{"B:Pong"}));
    // One frame has passed, so 0.25 s from now is the same 0.5 s as the calls made at time zero.
    c->invokeLater("Pong", 0.25f); // due at the same time as the rest, scheduled last
    frames(1);
    EXPECT_EQ(calls(takeLog()), (Lines{"C:Ping", "A:Ping", "B:Ping", "A:Pong", "C:Pong"}));
}

TEST_F(InvokeTest, AnUnknownOrArgumentTakingOperationIsOneLogLineAndNothingScheduled) {
    TestProbe* p = world.createObject("A")->add<TestProbe>();
    for (const char* op : {"NoSuchOp", "PingInt"}) {
        SCOPED_TRACE(op);
        // Clearing first makes the count of one mean exactly one message for this attempt.
        Log::clear();
        p->invokeLater(op, 0);
        EXPECT_EQ(Log::recent().size(), 1u);
        EXPECT_TRUE(logged({"TestProbe", op}));
        EXPECT_FALSE(p->isInvoking(op));
    }
    takeLog();
    frames(1);
    EXPECT_EQ(calls(takeLog()), Lines{});
}

} // namespace
} // namespace dh::test
