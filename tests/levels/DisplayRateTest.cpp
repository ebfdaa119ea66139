#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelRun.h"
#include "app/Bot.h"
#include "platform/FixedStep.h"
#include "platform/PoseInterpolation.h"
#include "platform/render/Camera.h"

namespace dh::test {
namespace {

// Everything a frame shows: the clock, and every object's pose and whether it is active.
std::vector<float> snapshot(World& w) {
    std::vector<float> s = {static_cast<float>(w.time())};
    w.visit([&](SceneObject& o) {
        const Vec3 p = o.position();
        const Quat q = o.rotation();
        s.insert(s.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, o.activeInHierarchy() ? 1.0f : 0.0f});
    });
    return s;
}

struct Played {
    std::vector<std::vector<float>> frames; // the state each world frame started from
    Bot::Tally tally;
    long drawn = 0;
    long simulated = 0;
    // With interpolated pictures: those whose camera lay strictly between its two frames' places,
    // and those that lay outside the span of them.
    int between = 0;
    int outside = 0;
};

// The bot plays the first level on a display of `rate` pictures a second, with a fake clock; each
// picture is drawn between the last two frames when `interpolated`.
Played play(int rate, bool interpolated = false) {
    LevelRun run(1, false);
    EXPECT_TRUE(run.loaded) << run.error;
    Played out;
    Bot bot(run.w);
    FixedStep step;
    PoseInterpolation poses;
    Vec3 eyeBefore{0.0f};
    while (!bot.finished() && run.w.time() < Bot::budget) {
        step.advance(run.w, 1.0 / rate, [&] {
            if (interpolated) {
                poses.remember(run.w);
                if (const Camera* c = run.w.findFirst<Camera>()) eyeBefore = c->object()->position();
            }
            out.frames.push_back(snapshot(run.w));
            bot.act();
        });
        if (interpolated)
            if (const Camera* c = run.w.findFirst<Camera>()) {
                const Vec3 eye = c->object()->position();
                poses.blend(step.carried());
                const Vec3 drawn = c->object()->position();
                poses.restore();
                const float span = glm::length(eye - eyeBefore);
                const float fromBefore = glm::length(drawn - eyeBefore), fromNow = glm::length(drawn - eye);
                if (fromBefore > span + 1e-4f || fromNow > span + 1e-4f) ++out.outside;
                if (fromBefore > 1e-4f && fromNow > 1e-4f) ++out.between;
                EXPECT_EQ(c->object()->position(), eye);
            }
        ++out.drawn;
    }
    out.tally = bot.tally();
    out.simulated = step.simulated();
    return out;
}

TEST(DisplayRate, ALevelPlaysFrameForFrameTheSameAt30And60And144HzAndWhenDrawnBetweenFrames) {
    const Played base = play(60);
    ASSERT_TRUE(base.tally.finished);
    EXPECT_EQ(base.simulated, base.drawn);
    struct Case {
        int rate;
        bool interpolated;
    };
    for (const Case c : {Case{30, false}, Case{144, false}, Case{144, true}, Case{50, true}}) {
        SCOPED_TRACE(testing::Message() << c.rate << (c.interpolated ? " Hz, interpolated" : " Hz"));
        const int rate = c.rate;
        const Played p = play(rate, c.interpolated);
        // Drawing between frames shows motion between them and leaves the frames themselves alone.
        EXPECT_EQ(p.outside, 0);
        if (c.interpolated) {
            EXPECT_GT(p.between, 0);
        }
        ASSERT_TRUE(p.tally.finished);
        // The game's speed: world frames follow display time, not pictures.
        EXPECT_NEAR(static_cast<double>(p.simulated), p.drawn * 60.0 / rate, 1.0);
        // The last picture may step a frame or two past the result; the frames up to it match.
        ASSERT_GE(p.frames.size(), base.frames.size());
        for (std::size_t f = 0; f < base.frames.size(); ++f)
            ASSERT_EQ(p.frames[f], base.frames[f]) << "world frame " << f;
        EXPECT_EQ(p.tally.won, base.tally.won);
        EXPECT_EQ(p.tally.seconds, base.tally.seconds);
        EXPECT_EQ(p.tally.shots, base.tally.shots);
        EXPECT_EQ(p.tally.kills, base.tally.kills);
    }
}

} // namespace
} // namespace dh::test
