#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace dh::test {

// Every hook and operation of the test types lands here as "<object>:<what>", in call order.
std::vector<std::string>& hookLog();
// Takes the lines logged so far and starts a fresh log.
std::vector<std::string> takeLog();
// Called after every hook a TestProbe logs, with the hook's name; tests use it to look inside hooks
// of objects a scene file made.
std::function<void(class TestProbe&, const std::string&)>& hookSpy();

// A behaviour that logs each hook and operation; `when` runs a test's action inside a hook.
class TestProbe : public Behaviour {
public:
    std::string label; // logged instead of the object's name when set
    std::map<std::string, std::function<void(TestProbe&)>> when;

    void onCreate() override { note("create"); }
    void onActivate() override { note("activate"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onDeactivate() override { note("deactivate"); }
    void onDrawGui() override { note("gui"); }

    void Ping() { note("Ping"); }
    void Pong() { note("Pong"); }
    void PingInt(std::int32_t v) { note("PingInt " + std::to_string(v)); }
    void PingFloat(float v) { note("PingFloat " + std::to_string(v)); }
    void PingText(const std::string& v) { note("PingText " + v); }

    std::string who() const;
    void note(const std::string& what);
};

// A plain record in an array field: a level entry with an int array.
struct TestLevel {
    std::int32_t Number = 0;
    std::vector<std::int32_t> Stars;
    static void reflect(RecordFields<TestLevel>& r) {
        r.field("Number", &TestLevel::Number).field("Stars", &TestLevel::Stars);
    }
};

// One field of every kind a scene file can set, and an array of each.
class TestFields : public Behaviour {
public:
    bool Flag = false;
    std::int32_t Count = 0;
    float Speed = 0;
    std::string Title;
    Vec3 Offset{0.0f};
    Vec2 Size{0.0f};
    Colour Tint;
    Ref<SceneObject> Target;
    Ref<TestProbe> Probe_;
    TemplateRef Spawn;
    std::vector<bool> Flags;
    std::vector<std::int32_t> Counts;
    std::vector<float> Speeds;
    std::vector<std::string> Titles;
    std::vector<Vec3> Offsets;
    std::vector<Vec2> Sizes;
    std::vector<Colour> Tints;
    std::vector<Ref<SceneObject>> Targets;
    std::vector<Ref<TestProbe>> Probes;
    std::vector<TemplateRef> Spawns;
    std::vector<TestLevel> Levels;

    std::string validate() const override { return Count < -100 ? "Count must not be below -100" : ""; }
};

// Clears the logs around each test and loads scenes from JSON text.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads `objects` (the JSON array of a scene's roots) as scene "TestScene"; fails the test on error.
    void load(const std::string& objects);
    TestProbe* probe(const std::string& path) const;
    // Steps `n` frames of `dt` game seconds.
    void frames(int n, float dt = 0.25f);
    // True when some debug log line contains every one of `parts`.
    static bool logged(std::initializer_list<std::string> parts);

    World world;
};

} // namespace dh::test
