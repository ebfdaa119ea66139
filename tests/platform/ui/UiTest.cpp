/*
 * Tests the UI of a world built from small JSON scenes: bindings, touches, scrolling, anchors,
 * world-space canvases, labels and pad focus. The UiTest fixture owns one World; a test loads a
 * scene into it, feeds input, steps frames and reads the result from UiSystem, the components or a
 * counter. UiProbe is that counter, called by buttons through its registered name, and ProbeScroll
 * records what a drag-scroll's hooks receive. Input and tree changes are followed by a step or a
 * layout before hit tests, because those work on the laid-out elements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Gui.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace dh {

// A behaviour buttons can call.
class UiProbe : public Behaviour {
public:
    std::int32_t hits = 0;
    void Hit() { ++hits; }
    void Take(std::int32_t n) { hits += n; }
};
// Scenes bind buttons by these strings. Take is registered with its argument so that a test can
// show a button refusing an operation it has no value for.
DH_REGISTER(UiProbe) {
    t.field("hits", &UiProbe::hits).op("Hit", &UiProbe::Hit).op("Take", &UiProbe::Take);
}

// A drag-scroll extended as the gun buttons extend it.
class ProbeScroll : public DragScroll {
public:
    std::int32_t gun = 0;
    // Starts off the screen, so a press that never arrived can't be mistaken for one at a real
    // point.
    Vec2 pressedAt{-1.0f};
    Vec2 dragged{0.0f};
    float scrolled = 0;

protected:
    void onPress(Vec2 p) override { pressedAt = p; }
    // Adds up the movements, so a test can compare the whole path of a finger whatever number of
    // frames it took.
    void onDrag(Vec2 d) override { dragged += d; }
    void onScroll(float a) override { scrolled += a; }
};
// Inheriting first puts DragScroll's fields ahead of gun; the drag-scroll test checks that order
// through fields.front().
DH_REGISTER(ProbeScroll) {
    t.inherits<DragScroll>().field("gun", &ProbeScroll::gun);
}

namespace {

constexpr float dt = 1.0f / 60;

class UiTest : public ::testing::Test {
protected:
    // The log is shared by the whole process. Clearing it here lets a test count its own messages
    // exactly, whatever ran before it.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    // Takes the JSON array of objects and wraps it into a scene. A failed ASSERT returns from this
    // helper only, so the calling test would carry on with an empty world.
    void load(const std::string& objects) {
        std::string error;
        ASSERT_TRUE(world.loadSceneText("ui.json", R"({"objects": )" + objects + "}", &error)) << error;
    }
    SceneObject* at(const std::string& path) { return world.findByPath(path); }
    // Needs a scene with an object named Static that holds a UiProbe: the result is dereferenced
    // unchecked. The test that destroys Static must not call this afterwards.
    UiProbe& probe() { return *at("Static")->get<UiProbe>(); }
    UiSystem& ui() { return *world.system<UiSystem>(); }
    // Steps two frames, so the press and whatever it triggers are over before the caller checks
    // the count.
    void tap(Vec2 p) {
        world.input().tap(p);
        world.step(dt);
        world.step(dt);
    }

    World world;
};

// Layout multiplies floats by a scale, so rectangles are compared to within a hundredth of a pixel
// and not exactly.
bool near(const UiRect& a, const UiRect& b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f &&
           std::abs(a.width - b.width) < 0.01f && std::abs(a.height - b.height) < 0.01f;
}

std::string describe(const UiRect& r) {
    return std::string("(").append(std::to_string(r.x)) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.width) + ", " + std::to_string(r.height) + ")";
}

TEST_F(UiTest, FillAmountStaysInZeroToOne) {
    // The scene asks for 3, which shows that loading goes through the clamp just as the setter
    // does.
    load(R"([{"name": "Bar", "components": [{"type": "Image", "fillAmount": 3}]}])");
    Image& bar = *at("Bar")->get<Image>();
    EXPECT_EQ(bar.fillAmount(), 1.0f) << "a scene value is clamped too";
    // Not a number reads back as 0, which a plain pair of comparisons would let through. The last
    // row shows that a tiny valid value is kept as it is and not rounded to zero.
    const struct {
        float set, reads;
    } cases[] = {{0.25f, 0.25f},
                 {-1, 0},
                 {1.5f, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {-std::numeric_limits<float>::infinity(), 0},
                 {0.0006f, 0.0006f}};
    for (const auto& c : cases) {
        bar.setFillAmount(c.set);
        EXPECT_EQ(bar.fillAmount(), c.reads) << c.set;
    }
    // A drain past zero stops at zero, exactly, as the X-ray meter needs.
    bar.setFillAmount(0.0006f);
    // 0.0006 - 0.0012 is about -0.0006, which must come back as exactly 0.
    bar.setFillAmount(bar.fillAmount() - 0.0012f);
    EXPECT_EQ(bar.fillAmount(), 0.0f);

    // Run-time writes by name (sim "set" steps) clamp as well, and the dump shows the fill.
    struct NoRefs : RefResolver {
        // A resolver has to be passed to read, but a number refers to no object, so doing nothing
        // is enough.
        void resolveObject(const std::string&, std::function<void(SceneObject*)>) override {}
    } none;
    // Goes through the registered field by name and not through setFillAmount, so this path needs
    // its own check that -2 becomes 0.
    bar.type()->field("fillAmount")->read(bar, Json(-2), none);
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    nlohmann::json dump;
    bar.setFillAmount(0.5f);
    bar.describe(dump);
    // 0.5 has an exact binary form, so the float in the dump can be compared with ==.
    EXPECT_EQ(dump["fill"], 0.5);
}

TEST_F(UiTest, ButtonsCallTheirOperationByName) {
    load(R"([{"name": "Static", "components": [{"type": "UiProbe"}]},
             {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Pause", "components": [{"type": "Button", "target": "Static", "behaviour": "UiProbe",
                                                 "operation": "Hit"}]},
               {"name": "Self", "components": [{"type": "UiProbe"},
                                               {"type": "Button", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Plain", "components": [{"type": "Button"}]}]}])");
    // The reference outlives the deactivation and the destruction of Static below, since Pause
    // itself is never destroyed in this test.
    auto& pause = *at("Canvas/Pause")->get<Button>();
    EXPECT_TRUE(pause.click());
    EXPECT_EQ(probe().hits, 1);
    EXPECT_TRUE(at("Canvas/Self")->get<Button>()->click());
    EXPECT_EQ(at("Canvas/Self")->get<UiProbe>()->hits, 1) << "no target: the button's own object";
    // A button without an operation loads without error, but a click on it reports that nothing
    // was called.
    EXPECT_FALSE(at("Canvas/Plain")->get<Button>()->click());

    // Switches one condition off at a time, so each refusal has a single cause: first
    // interactable, then the active state of the object.
    pause.interactable = false;
    EXPECT_FALSE(pause.click());
    pause.interactable = true;
    at("Canvas/Pause")->setActive(false);
    EXPECT_FALSE(pause.click());
    // Still 1 from the first click, so the two refused clicks returned false and also called
    // nothing.
    EXPECT_EQ(probe().hits, 1);

    at("Canvas/Pause")->setActive(true);
    // Pause now points at a target that is gone. The step carries out the destruction, after which
    // a click must fail with a message and not reach a dead object.
    world.destroy(at("Static"));
    world.step(dt);
    EXPECT_FALSE(pause.click());
    // Exactly one line also shows that the refusals above, which are ordinary states, logged
    // nothing; only the lost target is reported, with the button's path.
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_NE(Log::recent()[0].find("Canvas/Pause"), std::string::npos);
}

TEST_F(UiTest, BrokenButtonBindingsRefuseTheLoad) {
    // Each row breaks one part of the binding: a misspelt operation, an unknown type, a target
    // without that behaviour, an operation that wants an argument, and an operation with no
    // behaviour named.
    struct Case {
        const char* button;
        const char* says;
    };
    const Case cases[] = {
        {R"("target": "Static", "behaviour": "UiProbe", "operation": "Hitt")",
         "operation: UiProbe has no operation 'Hitt'"},
        {R"("target": "Static", "behaviour": "UiProbes", "operation": "Hit")",
         "behaviour: unknown behaviour type 'UiProbes'"},
        {R"("target": "Canvas", "behaviour": "UiProbe", "operation": "Hit")",
         "behaviour: 'Canvas' has no UiProbe"},
        {R"("target": "Static", "behaviour": "UiProbe", "operation": "Take")",
         "operation: UiProbe.Take takes an argument"},
        {R"("target": "Static", "operation": "Hit")", "behaviour: a button with an operation needs"},
    };
    for (const Case& c : cases) {
        // Uses a world of its own for each row, so one refused load can't affect the next.
        World w;
        std::string error;
        const std::string text =
            std::string(R"({"objects": [{"name": "Static", "components": [{"type": "UiProbe"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Pause", "components": [{"type": "Button", )") +
            c.button + "}]}]}]}";
        EXPECT_FALSE(w.loadSceneText("hud.json", text, &error)) << c.button;
        // The message has to lead to the mistake: scene file, object path, component type and the
        // reason. Only a part of the wording is matched for the reason.
        for (const char* part : {"hud.json", "Canvas/Pause", "Button", c.says})
            EXPECT_NE(error.find(part), std::string::npos) << error << "\n  lacks: " << part;
    }
}

// Two buttons on the same spot, the second drawn over the first, and a third canvas below both.
constexpr char stacked[] = R"([{"name": "Static", "components": [{"type": "UiProbe"}]},
    {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
      {"name": "A", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                                   {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
      {"name": "B", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                                   {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
      {"name": "Veil", "active": false, "components": [{"type": "Image", "blocksTouches": true}]}]},
    {"name": "Under", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
      {"name": "C", "components": [{"type": "RectTransform", "size": [400, 400]},
                                   {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]}]}])";

TEST_F(UiTest, TouchesPressTheTopmostActiveButton) {
    load(stacked);
    // A and B both cover x 540 to 740 and y 310 to 410 around this point, while C covers x 440 to
    // 840 and y 160 to 560.
    const Vec2 centre(640, 360);
    world.step(dt);
    // B is the later sibling, so it is drawn over A and must win the touch.
    EXPECT_EQ(ui().hitTest(centre), at("Top/B"));
    at("Top/B")->setActive(false);
    world.step(dt);
    EXPECT_EQ(ui().hitTest(centre), at("Top/A"));
    // A stays visible but can't be pressed. Its image doesn't block, so the touch falls through to
    // C on the lower canvas.
    at("Top/A")->get<Button>()->interactable = false;
    world.step(dt);
    EXPECT_EQ(ui().hitTest(centre), at("Under/C"))
        << "a higher sort order is on top, whatever the tree order";
    // Y 200 is above A and B but inside C; (10, 10) is outside all three.
    EXPECT_EQ(ui().hitTest(Vec2(640, 200)), at("Under/C"));
    EXPECT_EQ(ui().hitTest(Vec2(10, 10)), nullptr);

    // Veil is the last child of Top, hence above the buttons. It has no button itself, so a touch
    // it stops presses nothing at all, not even C on the other canvas.
    at("Top/Veil")->setActive(true);
    world.step(dt);
    EXPECT_EQ(ui().hitTest(centre), nullptr) << "a blocking panel keeps touches from what lies below";
}

// A HUD under the player's camera and a cut-away camera (the bullet camera) with a canvas of its own.
const char* const cutaway = R"([
    {"name": "Static", "components": [{"type": "UiProbe"}]},
    {"name": "Eye", "components": [{"type": "Camera"}]},
    {"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
      {"name": "Gun", "components": [{"type": "RectTransform", "size": [200, 200]},
                                     {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]}]},
    {"name": "Cut", "active": false, "components": [{"type": "Camera", "depth": 10, "hud": false}], "children": [
      {"name": "Own", "components": [{"type": "Canvas"}], "children": [
        {"name": "Word", "components": [{"type": "RectTransform", "offset": [400, 0], "size": [200, 200]},
                                        {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]}]}]},
    {"name": "Over", "active": false, "components": [{"type": "Camera", "depth": 20}]}])";

// What a cut-away camera hides takes no touches: a tap on a hidden button's place does nothing.
TEST_F(UiTest, UnderACutAwayCameraOnlyItsOwnCanvasesShowAndTakeTouches) {
    load(cutaway);
    // Gun sits at the centre of the screen, and Word is offset by 400 from it: 640 + 400 = 1040.
    // The two areas don't overlap, so one touch can't reach both.
    const Vec2 gun(640, 360), word(1040, 360);
    struct Case {
        const char* what;
        bool cut, cutCamera, over;
        const char* atGun;  // what a touch on the HUD button reaches
        const char* atWord; // and on the cut-away's own button
    };
    // The HUD is hidden only while the topmost active camera has hud set to false. With Cut's
    // camera off, or Over at depth 20 above its 10, the HUD is back, and Word stays reachable
    // because its canvas is still active.
    const Case cases[] = {
        {"no cut-away", false, true, false, "Hud/Gun", nullptr},
        {"cut-away on top", true, true, false, nullptr, "Cut/Own/Word"},
        {"its camera off", true, false, false, "Hud/Gun", "Cut/Own/Word"},
        {"a HUD camera above it", true, true, true, "Hud/Gun", "Cut/Own/Word"},
    };
    // Sets all three switches in each row, so no row depends on what the one before it left
    // behind.
    for (const Case& c : cases) {
        at("Cut")->setActive(c.cut);
        at("Cut")->get<Camera>()->setEnabled(c.cutCamera);
        at("Over")->setActive(c.over);
        world.step(dt);
        EXPECT_EQ(ui().hitTest(gun), c.atGun ? at(c.atGun) : nullptr) << c.what;
        EXPECT_EQ(ui().hitTest(word), c.atWord ? at(c.atWord) : nullptr) << c.what;
        // Looks for Gun in the list of elements to draw as well, so that a hidden button can't
        // take touches and a visible one can't ignore them.
        const bool gunShown =
            std::any_of(ui().elements().begin(), ui().elements().end(),
                        [&](const UiSystem::Element& e) { return e.object == at("Hud/Gun"); });
        EXPECT_EQ(gunShown, c.atGun != nullptr) << c.what << ": drawn exactly when it takes touches";
    }
    // The last row left Over active with Cut on; switching Over off brings back the state in which
    // the cut-away hides the HUD.
    at("Over")->setActive(false);
    world.step(dt);
    tap(gun);
    EXPECT_EQ(probe().hits, 0) << "the hidden button was pressed";
    // A direct press by position has to respect the hidden HUD as well, not just the touch path
    // that tap takes.
    EXPECT_FALSE(ui().pressAt(world, gun));
    tap(word);
    EXPECT_EQ(probe().hits, 1);
}

TEST_F(UiTest, ATapPressesOnceAndOnlyTheButtonUnderIt) {
    load(stacked);
    // Without this, C would lie under the second tap and be pressed, since its 400 x 400 area
    // includes (640, 200).
    at("Under")->get<Canvas>()->setEnabled(false);
    tap(Vec2(640, 360));
    // A and B share this spot and the same probe, so a press that reached both would show as 2.
    EXPECT_EQ(probe().hits, 1);
    tap(Vec2(640, 200)); // beside the buttons; the disabled canvas under it takes nothing
    EXPECT_EQ(probe().hits, 1);
}

TEST_F(UiTest, DragScrollsPlayTouchAndCallTheirHooks) {
    load(R"([{"name": "Static", "components": [{"type": "UiProbe"}]},
             {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Arrow"},
               {"name": "Gun2", "components": [
                 {"type": "RectTransform", "size": [120, 120]},
                 {"type": "Animator", "unscaledTime": true, "states": [{"name": "Idle", "loop": true},
                                                                      {"name": "Touch", "length": 0.25, "next": "Idle"}]},
                 {"type": "ProbeScroll", "Nextbutton": "Canvas/Arrow", "gun": 1},
                 {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]}]}])");
    auto& gun = *at("Canvas/Gun2")->get<ProbeScroll>();
    auto& animator = *at("Canvas/Gun2")->get<Animator>();
    // The scene gives Nextbutton as a path; the field must already resolve to the object after
    // loading.
    EXPECT_EQ(gun.Nextbutton.get(), at("Canvas/Arrow"));
    EXPECT_EQ(gun.type()->fields.front().name, "Nextbutton") << "the base's field comes first";

    // Gun2 covers 580 to 700 across and 300 to 420 down, so (650, 370) is inside but off its
    // centre, which shows that onPress gets the touch point and not the widget's.
    world.input().touchBegin(7, Vec2(650, 370));
    world.step(dt);
    EXPECT_EQ(animator.currentStateName(), "Touch");
    EXPECT_EQ(gun.pressedAt, Vec2(650, 370));
    EXPECT_EQ(probe().hits, 0) << "a button on a drag-scroll waits to see whether the touch drags";

    world.input().touchMove(7, Vec2(600, 370));
    world.step(dt);
    world.input().touchMove(7, Vec2(580, 380));
    world.step(dt);
    // The moves add up: 600 - 650 = -50 and 580 - 600 = -20 give -70 across, and 380 - 370 = 10
    // down. Frames without movement must add nothing.
    EXPECT_EQ(gun.dragged, Vec2(-70, 10));
    world.input().touchEnd(7, Vec2(580, 380));
    // 20 frames are a third of a second, longer than the 0.25 seconds of Touch, so the animator
    // has moved on to Idle.
    for (int i = 0; i < 20; ++i)
        world.step(dt);
    EXPECT_EQ(animator.currentStateName(), "Idle") << "the pulse ends in its clip";
    EXPECT_EQ(probe().hits, 0) << "a drag presses no button";

    // A tap that wanders less than the slop presses the button when it lifts, once.
    world.input().touchBegin(8, Vec2(640, 360));
    world.step(dt);
    // Two pixels short of the slop, so the touch still counts as a tap. The count stays 0 while
    // the finger is down, because it could yet become a drag.
    world.input().touchMove(8, Vec2(640 + UiSystem::tapSlop - 2, 360));
    world.step(dt);
    EXPECT_EQ(probe().hits, 0);
    world.input().touchEnd(8, Vec2(640 + UiSystem::tapSlop - 2, 360));
    // The second step would show a press that repeats in the frame after the lift.
    world.step(dt);
    world.step(dt);
    EXPECT_EQ(probe().hits, 1);

    // A scroll over the widget goes to onScroll with its amount and plays the Touch state, like a
    // finger, but has to leave the button alone.
    EXPECT_TRUE(ui().scrollAt(world, Vec2(640, 360), 2));
    EXPECT_EQ(gun.scrolled, 2.0f);
    EXPECT_EQ(animator.currentStateName(), "Touch");
    EXPECT_EQ(probe().hits, 1) << "scrolling presses no button";
}

TEST_F(UiTest, AnchorsHoldAcrossAspectRatios) {
    load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                                           "pivot": [1, 0], "offset": [-20, 20], "size": [200, 80]}, {"type": "Image"}]},
        {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "size": [-40, -40]}, {"type": "Image"}],
         "children": [{"name": "Foot", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1],
                        "anchorMax": [0.5, 1], "pivot": [0.5, 1], "offset": [0, -10], "size": [300, 50]},
                        {"type": "TextLabel", "text": "Hunt"}]}]}]}])");
    // The sizes give the scale rule below different answers. 1280 x 720 gives 1 and 1024 x 768
    // about 0.92; the wide 2520 x 1080 gives about 1.72, and 720 x 1280 is held to 720 / 960 =
    // 0.75, where the square root alone would give 1.
    const Vec2 screens[] = {{1280, 720}, {1024, 768}, {2520, 1080}, {720, 1280}};
    for (Vec2 screen : screens) {
        ui().setScreenSize(screen);
        world.step(dt);
        // Halfway (in octaves) between matching the width and matching the height of 1280 x 720;
        // upright, fitted to the width, as if it were 960 (4:3 of 720) across.
        const float s = std::min(std::sqrt(screen.x / 1280 * screen.y / 720), screen.x / 960);
        // Anchored and pivoted at the top right, with y growing downwards: the right edge lies 20
        // units in, so the left edge is 20 + 200 = 220 units from the screen's edge.
        const UiRect corner{screen.x - 220 * s, 20 * s, 200 * s, 80 * s};
        // With stretched anchors the size is added to the parent's, so -40 leaves a margin of 20
        // units on each side.
        const UiRect panel{20 * s, 20 * s, screen.x - 40 * s, screen.y - 40 * s};
        // Hangs from the bottom of Panel, not of the screen: 20 units of Panel's margin, then 10
        // of offset and 50 of height, so its top is 20 + 60 units up.
        const UiRect foot{screen.x / 2 - 150 * s, screen.y - 20 * s - 60 * s, 300 * s, 50 * s};
        const std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        // The local string hides the fixture's at method, hence this->at.
        EXPECT_TRUE(near(*ui().screenRect(*this->at("Canvas/Corner")), corner)) << at << describe(corner);
        EXPECT_TRUE(near(*ui().screenRect(*this->at("Canvas/Panel")), panel)) << at;
        EXPECT_TRUE(near(*ui().screenRect(*this->at("Canvas/Panel/Foot")), foot)) << at;
        // The renderer's list agrees with the single-object query.
        for (const auto& e : ui().elements())
            EXPECT_TRUE(near(e.rect, *ui().screenRect(*e.object))) << at << " " << e.object->path();
    }
    // Corner, Panel and Foot; the canvas object has nothing to draw and gets no element.
    EXPECT_EQ(ui().elements().size(), 3u);
}

TEST_F(UiTest, LocalScalePulsesAWidgetAboutItsPivot) {
    load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Btn", "scale": [1.5, 1.5, 1], "components": [{"type": "RectTransform", "size": [100, 40]}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                        "anchorMax": [1, 1], "size": [-10, -10]}, {"type": "TextLabel"}]}]}]}])");
    // 100 x 40 times 1.5 is 150 x 60, and about the centre (640, 360) that starts at (565, 330).
    // No frame has been stepped yet, so the query has to work the rectangle out itself.
    EXPECT_TRUE(near(*ui().screenRect(*at("Canvas/Btn")), UiRect{565, 330, 150, 60}));
    // The scale reaches the child too: 100 - 10 by 40 - 10 is 90 x 30, or 135 x 45 scaled, and the
    // margin of 5 becomes 7.5.
    EXPECT_TRUE(near(*ui().screenRect(*at("Canvas/Btn/Label")), UiRect{572.5f, 337.5f, 135, 45}));
    // An object outside any canvas has no place on the screen; the query answers with an empty
    // optional and not a rectangle of zeros.
    EXPECT_FALSE(ui().screenRect(*world.createObject("Loose")).has_value());
}

TEST_F(UiTest, WorldSpaceCanvasesLieInTheirObjectsPlaneAndTakeNoTouches) {
    load(R"([{"name": "Dino", "position": [10, 0, 0], "children": [
        {"name": "Bar", "position": [0, 3, 0], "components": [{"type": "Canvas", "worldSpace": true, "unitsPerPixel": 0.01},
                                                           {"type": "RectTransform", "size": [200, 20]}],
         "children": [{"name": "Fill", "components": [{"type": "Image", "fillMethod": "horizontal"},
                                                      {"type": "Button"}]}]}]}])");
    world.step(dt);
    // Only Fill is listed. Bar carries the canvas and a size, but nothing to draw.
    ASSERT_EQ(ui().elements().size(), 1u);
    const auto& e = ui().elements()[0];
    EXPECT_TRUE(e.worldSpace);
    // Maps the middle of the left edge from canvas pixels to the world. Bar lies at (10, 3, 0) and
    // is 200 x 0.01 = 2 units wide, so that edge is at x = 10 - 1 = 9.
    const Vec3 left = UiLayout::toWorld(*e.canvas, Vec2(e.rect.x, e.rect.y + e.rect.height / 2));
    EXPECT_NEAR(glm::length(left - Vec3(9, 3, 0)), 0.0f, 1e-4f);
    // Fill has a button, yet touches pass it by, and it has no screen rectangle either, since its
    // place depends on the camera.
    EXPECT_EQ(ui().hitTest(Vec2(0, 0)), nullptr);
    EXPECT_FALSE(ui().screenRect(*at("Dino/Bar/Fill")).has_value());
}

TEST_F(UiTest, LabelsShowTheirTextInTheDumpAndCheckTheirAlignment) {
    load(R"([{"name": "Kills", "components": [{"type": "TextLabel", "text": "0/10", "align": "right"}]}])");
    const auto& label = *at("Kills")->get<TextLabel>();
    nlohmann::json dump;
    label.describe(dump);
    EXPECT_EQ(dump["text"], "0/10");
    // The scene gives only one alignment, right, which sets the horizontal one; the vertical one
    // keeps its default of centre.
    EXPECT_EQ(label.horizontal(), TextLabel::Align::End);
    EXPECT_EQ(label.vertical(), TextLabel::Align::Centre);

    // A second world keeps the refused scene apart from the fixture's. An unknown alignment word
    // must fail the load and name the field, not fall back to a default.
    World w;
    std::string error;
    EXPECT_FALSE(w.loadSceneText(
        "hud.json",
        R"({"objects": [{"name": "Kills", "components": [{"type": "TextLabel", "align": "middle"}]}]})",
        &error));
    EXPECT_NE(error.find("align"), std::string::npos) << error;
}

// A list of ten 100-pixel items in a 400-pixel viewport at the centre of a 1280 x 720 screen.
TEST_F(UiTest, AScrollListDragsCoastsStopsAtItsEndsAndClipsWhatLiesOutside) {
    load(R"([{"name": "Static", "components": [{"type": "UiProbe"}]},
             {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
             {"name": "List", "components": [{"type": "RectTransform", "size": [400, 100]}, {"type": "ScrollView", "content": "Canvas/List/Content"}],
              "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "size": [1000, 100]}], "children": [
               {"name": "Item0", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [0, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item1", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [100, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item2", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [200, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item3", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [300, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item4", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [400, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item5", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [500, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item6", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [600, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item7", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [700, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item8", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [800, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
               {"name": "Item9", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "offset": [900, 0], "size": [100, 100]}, {"type": "Image"}, {"type": "DragScroll"}, {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]}]}]}]}])");
    SceneObject& content = *at("Canvas/List/Content");
    auto& view = *at("Canvas/List")->get<ScrollView>();
    // Plays a whole touch: down, then the given number of moves with a frame after each, then up
    // where the last move ended. Positions are counted from the start, so a drag travels step
    // times moves in all.
    auto drag = [&](int id, Vec2 from, Vec2 step, int moves) {
        world.input().touchBegin(id, from);
        world.step(dt);
        for (int i = 1; i <= moves; ++i) {
            world.input().touchMove(id, from + step * static_cast<float>(i));
            world.step(dt);
        }
        world.input().touchEnd(id, from + step * static_cast<float>(moves));
        world.step(dt);
    };

    // Items past the viewport's right edge (840) are laid out there but neither drawn nor touched.
    ui().layout(world);
    // The viewport spans 440 to 840. Item5 starts at 440 + 500 = 940, so its centre is 990, beyond
    // the edge; Item0's centre is 490.
    EXPECT_EQ(ui().hitTest({990, 360}), nullptr) << "Item5 lies outside the viewport";
    EXPECT_EQ(ui().hitTest({490, 360}), at("Canvas/List/Content/Item0"));
    for (const auto& e : ui().elements())
        if (e.object->name.starts_with("Item")) {
            // Items carry the viewport as their clip even when they lie outside it: 640 - 200 =
            // 440 and 360 - 50 = 310, at 400 x 100.
            EXPECT_TRUE(e.clip && near(*e.clip, {440, 310, 400, 100}));
        }

    // Without inertia the content stops where the finger lifts, so the positions below can be
    // checked exactly. The first drag moves 10 times -20, or -200.
    view.inertia = false;
    drag(1, {700, 360}, {-20, 0}, 10);
    EXPECT_FLOAT_EQ(content.localPosition().x, -200) << "the content follows the finger";
    EXPECT_EQ(probe().hits, 0) << "a drag presses nothing";
    // The content has moved, so the layout has to be refreshed before the hit test. Item5's centre
    // is now 990 - 200 = 790, inside the viewport.
    ui().layout(world);
    EXPECT_EQ(ui().hitTest({790, 360}), at("Canvas/List/Content/Item5")) << "scrolled into view";

    // The finger asks for -200 - 1000 = -1200, but 1000 pixels of content in a view of 400 may go
    // no further than 400 - 1000 = -600. The next drag pulls 1000 the other way and is held at 0.
    drag(2, {700, 360}, {-100, 0}, 10);
    EXPECT_FLOAT_EQ(content.localPosition().x, -600) << "the last item stops at the right edge";
    drag(3, {500, 360}, {100, 0}, 10);
    EXPECT_FLOAT_EQ(content.localPosition().x, 0) << "the first item stops at the left edge";

    // A flick coasts on after the finger lifts, slows down, and comes to rest within the ends.
    view.inertia = true;
    drag(4, {800, 360}, {-15, 0}, 4);
    // Read after the frame in which the finger lifted, so any further movement comes from inertia
    // and not from the drag.
    const float lifted = content.localPosition().x;
    world.step(dt);
    EXPECT_LT(content.localPosition().x, lifted) << "it coasts";
    float before = content.localPosition().x;
    // 600 frames are ten seconds. The speed must then be exactly zero, not merely small, so that a
    // resting list no longer moves.
    for (int i = 0; i < 600; ++i) world.step(dt);
    EXPECT_EQ(view.velocity(), Vec2(0.0f)) << "and stops";
    EXPECT_LT(content.localPosition().x, before);
    EXPECT_GE(content.localPosition().x, -600);

    // A wheel notch over the list scrolls it; a tap on an item presses it, once.
    before = content.localPosition().x;
    // A negative amount moves the content left, towards the later items.
    EXPECT_TRUE(ui().scrollAt(world, {640, 360}, -1));
    EXPECT_LT(content.localPosition().x, before);
    // The exact resting place doesn't matter: the items touch each other and share one probe, so
    // whichever lies at x 460 counts the press. A total of 1 also shows that the drags and the
    // wheel pressed nothing.
    tap({460, 360});
    EXPECT_EQ(probe().hits, 1);
}

// Three buttons in a row and one below the middle, as a menu lays them out.
constexpr const char* padMenu = R"([{"name": "Static", "components": [{"type": "UiProbe"}]},
    {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
      {"name": "Left", "components": [{"type": "RectTransform", "offset": [-300, 0], "size": [160, 80]},
                                      {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
      {"name": "Middle", "components": [{"type": "RectTransform", "offset": [0, 0], "size": [160, 80]},
                                        {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]},
      {"name": "Right", "components": [{"type": "RectTransform", "offset": [300, 0], "size": [160, 80]},
                                       {"type": "UiProbe"},
                                       {"type": "Button", "behaviour": "UiProbe", "operation": "Hit"}]},
      {"name": "Below", "components": [{"type": "RectTransform", "offset": [40, 200], "size": [160, 80]},
                                       {"type": "Button", "target": "Static", "behaviour": "UiProbe", "operation": "Hit"}]}]}])";

TEST_F(UiTest, APadMovesAVisibleFocusThroughTheButtonsAndPresses) {
    load(padMenu);
    // Focus is a system of its own, fed by named button presses rather than by touches.
    const UiFocus& focus = *world.system<UiFocus>();
    // One frame for each press, so every press is handled before the next and moves the focus by
    // one button at most.
    const auto press = [&](const char* button) {
        world.input().press(button);
        world.step(dt);
    };
    world.step(dt);
    EXPECT_EQ(focus.focused(), nullptr) << "no focus until the pad is used";

    press(UiFocus::Right); // shows the focus where it starts, without moving
    const SceneObject* first = focus.focused();
    // The test stops here without a focus, as the moves that follow have nowhere to start.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, at("Menu/Left")) << "the first screen starts at its top left";
    // Looks for a box with a border among the last frame's drawing commands; these plain buttons
    // have no image, so the outline has to come from the focus.
    const bool outlined = std::any_of(Gui::commands().begin(), Gui::commands().end(), [](const GuiCommand& c) {
        return c.kind == GuiCommand::Kind::Box && c.border > 0;
    });
    EXPECT_TRUE(outlined) << "the focus is drawn";

    press(UiFocus::Right);
    EXPECT_EQ(focus.focused(), at("Menu/Middle"));
    press(UiFocus::Right);
    EXPECT_EQ(focus.focused(), at("Menu/Right"));
    press(UiFocus::Right);
    EXPECT_EQ(focus.focused(), at("Menu/Right")) << "nothing further right: it stays";
    // Right is centred at (940, 360) and Below at (680, 560): 200 down but also 260 to the left,
    // and it still counts as the button below.
    press(UiFocus::Down);
    EXPECT_EQ(focus.focused(), at("Menu/Below")) << "the button below, though off to the side";
    // From Below, Middle is 40 to the left and Right 260 to the right, both 200 up.
    press(UiFocus::Up);
    EXPECT_EQ(focus.focused(), at("Menu/Middle")) << "straight up beats the nearer one at the side";

    press(UiFocus::Submit);
    EXPECT_EQ(probe().hits, 1);
    // Right counts on a probe of its own, so the check tells its press apart from one that went to
    // Middle again.
    press(UiFocus::Right);
    press(UiFocus::Submit);
    EXPECT_EQ(at("Menu/Right")->get<UiProbe>()->hits, 1);

    // A button that goes away hands the focus to its nearest neighbour; a touch hides it.
    at("Menu/Right")->setActive(false);
    // The focus notices the missing button during a frame, so it is read only after this step.
    world.step(dt);
    EXPECT_EQ(focus.focused(), at("Menu/Middle"));
    // (10, 10) holds no button, so hiding the focus is the only effect this touch can have.
    world.input().tap(Vec2(10, 10));
    world.step(dt);
    EXPECT_EQ(focus.focused(), nullptr);
    // Still Middle's one press: neither the focus moving back to Middle nor the touch has pressed
    // it again.
    EXPECT_EQ(probe().hits, 1);
}

} // namespace
} // namespace dh
