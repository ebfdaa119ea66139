/*
 * Feeds Input with taps, buttons, touches, look and back, and compares what a behaviour reads in
 * its frame hook with a table of expected values. The same feeds run both between beginFrame and
 * runFrame and ahead of a whole step, and both orders must give the same result. Other tests call
 * Input directly for taken touches and axes. The recording test sends states through text:
 * InputRecorder captures them by frame number, InputPlayback parses the text and answers by frame
 * number, and Input::restore puts one state back.
 */
#include "RuntimeFixtures.h"

#include "platform/InputPlayback.h"
#include "platform/InputRecorder.h"

namespace dh::test {
namespace {

// What a behaviour saw of the input in one frame.
struct Seen {
    bool down = false; // the primary pointer went down
    int touches = 0;
    bool pressed = false;
    bool held = false;
    float look = 0;
    bool back = false;
    // Compares all members, with look compared exactly. That works here because the look values
    // are small whole numbers: 3 + 2 is exactly 5 in a float.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this operator through the argument's namespace and uses it to print a mismatch
// with field names.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{down " << s.down << ", touches " << s.touches << ", pressed " << s.pressed << ", held "
              << s.held << ", look " << s.look << ", back " << s.back << "}";
}

class InputTest : public RuntimeTest {
protected:
    // Feeds `feed` before each frame's step (as a window does) or after the frame begins (as sim
    // script steps do), and returns what onFrame saw in each frame.
    std::vector<Seen> run(const std::vector<std::function<void(Input&)>>& feed, bool afterBegin) {
        std::vector<Seen> seen;
        TestProbe* p = world.createObject("Reader")->add<TestProbe>();
        // The hook holds a reference to the local `seen`, so it must not outlive this call.
        p->when["frame"] = [&seen](TestProbe& self) {
            const Input& in = self.world().input();
            seen.push_back({in.primaryDown(), in.touchCount(), in.pressed("Fire"), in.held("Fire"),
                            in.look().x, in.backPressed()});
        };
        for (const auto& f : feed) {
            if (afterBegin) {
                // Beginning and running the frame are separate calls so that input can arrive
                // between them and still be seen by this frame's hook.
                world.beginFrame(0.25f);
                if (f) f(world.input());
                world.runFrame();
            } else {
                // A null entry is a frame without new input. It still runs, which shows how long
                // earlier input lasts.
                if (f) f(world.input());
                world.step(0.25f);
            }
        }
        // The caller destroys the probe only later, and its frame hook still runs in the step that
        // removes it. Without this clear that step would write to the dead `seen`.
        p->when.clear();
        // One case ends with Fire still held, and the world's input is shared by all the cases.
        world.input().setHeld("Fire", false);
        return seen;
    }
};

TEST_F(InputTest, TapsPressesAndHeldButtonsLastTheirFrames) {
    struct Case {
        const char* name;
        std::vector<std::function<void(Input&)>> feed;
        // One entry per feed entry. Fields not named keep their defaults, so {} is a frame in
        // which nothing is seen.
        std::vector<Seen> seen;
    };
    const Case cases[] = {
        {"a tap is down this frame and up the next",
         {[](Input& in) {
              in.tap({10, 20});
          },
          nullptr, nullptr},
         {{.down = true, .touches = 1}, {.touches = 1}, {}}},
        {"press() lasts one frame",
         {[](Input& in) { in.press("Fire"); }, nullptr},
         {{.pressed = true, .held = true}, {}}},
        {"a held button is pressed once and held until released",
         {[](Input& in) { in.setHeld("Fire", true); }, nullptr, [](Input& in) { in.setHeld("Fire", false); },
          nullptr},
         {{.pressed = true, .held = true}, {.held = true}, {}, {}}},
        {"holding a held button again is no new press",
         {[](Input& in) { in.setHeld("Fire", true); }, [](Input& in) { in.setHeld("Fire", true); }},
         {{.pressed = true, .held = true}, {.held = true}}},
        {"look and back last one frame",
         {[](Input& in) {
              in.addLook({3, 0});
              in.addLook({2, 1});
              in.pressBack();
          },
          nullptr},
         {{.look = 5, .back = true}, {}}},
        {"a window touch is down once and stays until it ends",
         {[](Input& in) {
              in.touchBegin(1, {5, 5});
          },
          nullptr,
          [](Input& in) {
              // A touch still counts in the frame that ends it: the third frame sees one touch and
              // the fourth none. A released button differs, as it reads as not held in the very
              // frame of its release.
              in.touchEnd(1, {5, 5});
          },
          nullptr},
         {{.down = true, .touches = 1}, {.touches = 1}, {.touches = 1}, {}}},
        {"a click down and up within one frame is still seen going down, and lifts the next",
         {[](Input& in) {
              in.touchBegin(1, {5, 5});
              in.touchEnd(1, {5, 5});
          },
          nullptr,
          nullptr},
         {{.down = true, .touches = 1}, {.touches = 1}, {}}},
    };
    for (const bool afterBegin : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (afterBegin ? ", fed after the frame begins" : ", fed before the step"));
            EXPECT_EQ(run(c.feed, afterBegin), c.seen);
            world.destroy(world.findByName("Reader"));
            // Destruction waits for the end of a frame, so this step removes the old Reader before
            // the next case creates one of the same name.
            world.step(0.25f);
        }
    }
}

// The mouse comes back with the same touch id on every click: taking one click must not take the next.
TEST(InputTaken, LastsAsLongAsItsTouch) {
    // There is no World here, so endFrame() called by hand marks the frame boundaries.
    Input in;
    in.touchBegin(0, {5, 5});
    in.takeTouch(0);
    in.endFrame();
    EXPECT_TRUE(in.taken(0)) << "held: still taken";
    in.touchEnd(0, {5, 5});
    // The touch stays taken through the frame in which it lifts, so its release is not offered to
    // anyone else. Only the following endFrame() frees id 0.
    EXPECT_TRUE(in.taken(0));
    in.endFrame();
    EXPECT_FALSE(in.taken(0));
    in.touchBegin(0, {6, 6});
    EXPECT_FALSE(in.taken(0)) << "the next click is nobody's yet";
    in.tap({1, 1});
    // Touch 0 is still down from the second click, so the tap is at index 1. After clear() the
    // same kind of tap is at index 0, and it must not inherit the taken mark.
    in.takeTouch(in.touch(1).id);
    in.clear();
    EXPECT_EQ(in.touchCount(), 0);
    in.tap({1, 1});
    EXPECT_FALSE(in.taken(in.touch(0).id));
}

TEST_F(InputTest, AxesKeepTheirValueUntilSet) {
    Input& in = world.input();
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    in.setAxis("Horizontal", -0.5f);
    // Unlike presses and look, an axis is not reset when a frame ends.
    frames(2);
    EXPECT_EQ(in.axis("Horizontal"), -0.5f);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
}


TEST(InputRecording, EveryFramePlaysBackExactlyAndUnchangedFramesCostNothing) {
    // Element 0 is never captured. It only makes the index equal the frame number, which starts at
    // 1.
    std::vector<Input::State> frames(6);
    // The name holds punctuation and a space that a text format has to keep apart from its own,
    // and the negative zero tests that the sign survives.
    frames[1].axes = {{"Horizontal", 0.1f}, {"Odd name,=!%", -0.0f}};
    frames[1].held = {"z"};
    frames[1].pressed = {"z"};
    // A tiny value and one with many digits come back equal only if the text keeps full float
    // precision.
    frames[1].look = {1e-30f, -123456.79f};
    frames[1].touches = {{1000, {640.5f, 359.25f}, Touch::Phase::Began}, {3, {1, 2}, Touch::Phase::Moved}};
    frames[2] = frames[1]; // held still: no line
    frames[2].pressed.clear();
    frames[3] = frames[2];
    frames[3].axes = {{"Horizontal", 0.1f}}; // an axis gone
    frames[3].touches.clear();
    frames[3].back = true;
    frames[4] = frames[3];
    frames[5] = Input::State{};

    InputRecorder recorder;
    for (long f = 1; f <= 5; ++f)
        recorder.capture(f, frames[static_cast<std::size_t>(f)]);
    // Five captures give four newlines, since repeated input such as frame 4, a copy of frame 3,
    // adds no text.
    EXPECT_EQ(std::count(recorder.text().begin(), recorder.text().end(), '\n'), 4) << recorder.text();

    std::string error;
    auto playback = InputPlayback::parse(recorder.text(), 5, &error);
    ASSERT_TRUE(playback) << error;
    for (long f = 1; f <= 5; ++f) {
        const Input::State& got = playback->at(f);
        EXPECT_EQ(got, frames[static_cast<std::size_t>(f)]) << "frame " << f;
        // -0.0f == 0.0f is true, so the comparison above cannot notice a lost sign; it is checked
        // separately.
        for (std::size_t a = 0; a < got.axes.size(); ++a)
            EXPECT_EQ(std::signbit(got.axes[a].second), std::signbit(frames[static_cast<std::size_t>(f)].axes[a].second));
    }

    // Restoring a state gives behaviours exactly that input.
    Input input;
    input.restore(frames[1]);
    EXPECT_EQ(input.state(), frames[1]);
    EXPECT_TRUE(input.pressed("z"));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.1f);
}

} // namespace
} // namespace dh::test
