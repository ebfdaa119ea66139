/*
 * Holds the shared state behind the runtime tests and the fixture that resets it. Probes report
 * each hook through note, which logs it, runs the test's action for it and then calls the spy;
 * tests read the result with takeLog. SetUp and TearDown keep logs, actions and spy from leaking
 * between tests.
 */
#include "RuntimeFixtures.h"

namespace dh::test {

// One list for the whole process, built on first use. The reference lets routines and probes
// append to the same order of events.
std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> takeLog() {
    // Swapping with an empty vector hands over the lines and leaves the shared log empty in one
    // step.
    std::vector<std::string> out;
    out.swap(hookLog());
    return out;
}

std::function<void(TestProbe&, const std::string&)>& hookSpy() {
    static std::function<void(TestProbe&, const std::string&)> spy;
    return spy;
}

// Falls back from label to object name, then to "?" for a probe not attached to an object.
std::string TestProbe::who() const {
    return !label.empty() ? label : object() ? object()->name : "?";
}

void TestProbe::note(const std::string& what) {
    hookLog().push_back(who() + ":" + what);
    // The key is the full logged text, argument included: an action for PingInt(3) is found under
    // "PingInt 3", not "PingInt".
    if (auto it = when.find(what); it != when.end()) {
        auto action = it->second; // the action may replace itself
        action(*this);
    }
    if (hookSpy()) hookSpy()(*this, what);
}

DH_REGISTER(TestProbe) {
    t.field("label", &TestProbe::label)
        .op("Ping", &TestProbe::Ping)
        .op("Pong", &TestProbe::Pong)
        .op("PingInt", &TestProbe::PingInt)
        .op("PingFloat", &TestProbe::PingFloat)
        .op("PingText", &TestProbe::PingText);
}

// Keep this order: the field test compares it by index with its own table.
DH_REGISTER(TestFields) {
    t.field("Flag", &TestFields::Flag)
        .field("Count", &TestFields::Count)
        .field("Speed", &TestFields::Speed)
        .field("Title", &TestFields::Title)
        .field("Offset", &TestFields::Offset)
        .field("Size", &TestFields::Size)
        .field("Tint", &TestFields::Tint)
        .field("Target", &TestFields::Target)
        .field("Probe_", &TestFields::Probe_)
        .field("Spawn", &TestFields::Spawn)
        .field("Flags", &TestFields::Flags)
        .field("Counts", &TestFields::Counts)
        .field("Speeds", &TestFields::Speeds)
        .field("Titles", &TestFields::Titles)
        .field("Offsets", &TestFields::Offsets)
        .field("Sizes", &TestFields::Sizes)
        .field("Tints", &TestFields::Tints)
        .field("Targets", &TestFields::Targets)
        .field("Probes", &TestFields::Probes)
        .field("Spawns", &TestFields::Spawns)
        .field("Levels", &TestFields::Levels);
}

void RuntimeTest::SetUp() {
    Log::setEcho(false);
    Log::clear();
    // The previous test's world is destroyed after its TearDown, so its last hooks may still have
    // left lines here.
    hookLog().clear();
    hookSpy() = nullptr;
}

void RuntimeTest::TearDown() {
    // The world's teardown runs hooks after the test's locals are gone.
    hookSpy() = nullptr;
    // Actions may capture a test's locals just as the spy may, so they are emptied while the
    // objects can still be visited.
    world.visit([](SceneObject& o) {
        for (TestProbe* p : o.getAll<TestProbe>())
            p->when.clear();
    });
    Log::clear();
    Log::setEcho(true);
}

void RuntimeTest::load(const std::string& objects) {
    std::string error;
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(world.loadSceneText("TestScene", "{\"objects\": " + objects + "}", &error)) << error;
}

// Null both when the path is unknown and when the object has no TestProbe.
TestProbe* RuntimeTest::probe(const std::string& path) const {
    SceneObject* o = world.findByPath(path);
    return o ? o->get<TestProbe>() : nullptr;
}

void RuntimeTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        world.step(dt);
}

bool RuntimeTest::logged(std::initializer_list<std::string> parts) {
    for (const std::string& line : Log::recent()) {
        // The parts must all be in the same line, in whatever order; with no parts, one line of
        // any text is enough.
        bool all = true;
        for (const std::string& p : parts)
            all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

} // namespace dh::test
