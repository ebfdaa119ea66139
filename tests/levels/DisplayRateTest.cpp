#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelRun.h"
#include "app/Bot.h"
#include "platform/FixedStep.h"

namespace dh::test {
namespace {

// Everything a frame shows: the clock, and every object's place and whether it is active.
std::vector<float> snapshot(World& w) {
    std::vector<float> s = {static_cast<float>(w.time())};
    w.visit([&](SceneObject& o) {
        const Vec3 p = o.position();
        s.insert(s.end(), {p.x, p.y, p.z, o.activeInHierarchy() ? 1.0f : 0.0f});
    });
    return s;
}

struct Played {
    std::vector<std::vector<float>> frames; // the state each world frame started from
    Bot::Tally tally;
    long drawn = 0;
    long simulated = 0;
};

// The bot plays the first level on a display of `rate` pictures a second, with a fake clock.
Played play(int rate) {
    LevelRun run(1, false);
    EXPECT_TRUE(run.loaded) << run.error;
    Played out;
    Bot bot(run.w);
    FixedStep step;
    while (!bot.finished() && run.w.time() < Bot::budget) {
        step.advance(run.w, 1.0 / rate, [&] {
            out.frames.push_back(snapshot(run.w));
            bot.act();
        });
        ++out.drawn;
    }
    out.tally = bot.tally();
    out.simulated = step.simulated();
    return out;
}

TEST(DisplayRate, ALevelPlaysFrameForFrameTheSameAt30And60And144Hz) {
    const Played base = play(60);
    ASSERT_TRUE(base.tally.finished);
    EXPECT_EQ(base.simulated, base.drawn);
    for (int rate : {30, 144}) {
        SCOPED_TRACE(rate);
        const Played p = play(rate);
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
