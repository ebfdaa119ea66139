#include <gtest/gtest.h>

#include "platform/FixedStep.h"
#include "platform/World.h"

namespace dh {
namespace {

// Display rates against the 1/60 s step: pictures drawn over two seconds, world frames run.
TEST(FixedStep, RunsTheFramesTheDisplayTimeMakesDue) {
    struct Case {
        int rate;
        long frames; // after two seconds of pictures
    };
    for (const Case c : {Case{30, 120}, Case{60, 120}, Case{144, 120}, Case{24, 120}, Case{1000, 120}}) {
        SCOPED_TRACE(c.rate);
        World w;
        FixedStep step;
        std::vector<int> perPicture;
        for (int i = 0; i < 2 * c.rate; ++i) perPicture.push_back(step.advance(w, 1.0 / c.rate));
        // The very first picture shows a started scene.
        EXPECT_GE(perPicture.front(), 1);
        EXPECT_NEAR(step.simulated(), c.frames, 1);
        EXPECT_EQ(w.frame(), step.simulated());
        EXPECT_NEAR(w.time(), c.frames / 60.0, 1.5 / 60);
        EXPECT_FLOAT_EQ(w.deltaTime(), 1.0f / 60);
    }
}

TEST(FixedStep, AStallCatchesUpOnlyAsFarAsTheCap) {
    World w;
    FixedStep step(1.0f / 60, 6);
    step.advance(w, 1.0 / 60);
    EXPECT_EQ(step.advance(w, 2.0), 6);
    // The rest of the stall is dropped, not carried into later pictures.
    EXPECT_EQ(step.advance(w, 1.0 / 60), 1);
    EXPECT_EQ(step.advance(w, 0.0), 0);
    EXPECT_EQ(step.advance(w, -1.0), 0);
}

TEST(FixedStep, TheFrameHookRunsBetweenBeginAndRun) {
    World w;
    FixedStep step;
    std::vector<long> seen;
    step.advance(w, 3.0 / 60, [&] { seen.push_back(w.frame()); });
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
}

} // namespace
} // namespace dh
