/*
 * Runs AudioMixer directly, without a world or an audio device. Tests start voices by id, pull
 * blocks of samples through mix() and judge the result by the frames produced, the voices left and
 * the loudest sample. playOut() does the pulling for the tests that wait for voices to end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"

namespace dh {
namespace {

constexpr int rate = 48000;

// Mixes in device-sized blocks until the mixer has no voices or `limit` frames passed; returns
// the frames mixed and the loudest sample.
std::size_t playOut(AudioMixer& m, std::size_t limit, float* loudest = nullptr) {
    // Two samples for each of the 512 frames.
    std::vector<float> block(2 * 512);
    std::size_t frames = 0;
    float top = 0;
    while (m.voiceCount() > 0 && frames < limit) {
        m.mix(block.data(), 512);
        // Whole blocks are counted, so the result is a multiple of 512 and may overshoot a clip's
        // end by part of a block; hence the tolerance of 512 below.
        frames += 512;
        for (float x : block)
            top = std::max(top, std::abs(x));
    }
    if (loudest) *loudest = top;
    return frames;
}

TEST(AudioMixerTest, VoicesSoundForTheirClipAtTheirPitch) {
    auto clip = ClipLibrary::shared().find("reload");
    const double expected = clip->length() * rate;
    for (float pitch : {1.0f, 2.0f}) {
        AudioMixer m(rate);
        m.setGain(1);
        // The last two flags are loop and paused.
        m.start(1, clip, {1, pitch, false, false});
        float loudest = 0;
        const std::size_t frames = playOut(m, 10 * rate, &loudest);
        EXPECT_NEAR(static_cast<double>(frames), expected / pitch, 512) << pitch;
        EXPECT_GT(loudest, 0.1f) << pitch;
    }
}

TEST(AudioMixerTest, LoopsStayAndPausedVoicesHoldStill) {
    auto click = ClipLibrary::shared().find("click");
    ASSERT_LT(click->length(), 1.0);
    AudioMixer m(rate);
    m.setGain(1);
    m.start(1, click, {1, 1, true, false});
    playOut(m, rate);
    EXPECT_EQ(m.voiceCount(), 1u) << "a loop outlasts its clip";
    m.stop(1);
    EXPECT_EQ(m.voiceCount(), 0u);

    // Paused for longer than the clip: silent, and still at its start.
    m.start(2, click, {1, 1, false, true});
    // Starts at 1 so that the zero checked below must have come from the mix.
    float loudest = 1;
    playOut(m, rate, &loudest);
    EXPECT_EQ(m.voiceCount(), 1u);
    EXPECT_EQ(loudest, 0.0f);
    m.update(2, {1, 1, false, false});
    const std::size_t frames = playOut(m, 10 * rate, &loudest);
    EXPECT_NEAR(static_cast<double>(frames), click->length() * rate, 512) << "the whole clip plays after the pause";
    EXPECT_GT(loudest, 0.1f);
}

TEST(AudioMixerTest, ZeroGainIsSilentAndLoudMixesStayInRange) {
    AudioMixer m(rate);
    m.setGain(1);
    // Twenty loops of one loud clip add up far beyond what a single voice gives, yet the output
    // must stay within 1.
    for (std::uint32_t v = 1; v <= 20; ++v)
        m.start(v, ClipLibrary::shared().find("shot_shotgun"), {1, 1, true, false});
    std::vector<float> block(2 * 4096);
    m.mix(block.data(), 4096);
    float loudest = 0;
    for (float x : block)
        loudest = std::max(loudest, std::abs(x));
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, 0.5f);

    m.setGain(0);
    // 12 blocks of 4096 are 49152 frames, just over a second at 48000, for the glide to finish
    // before the block that is checked.
    for (int i = 0; i < 12; ++i)
        m.mix(block.data(), 4096); // the gain glides down
    m.mix(block.data(), 4096);
    EXPECT_EQ(m.voiceCount(), 20u);
    for (float x : block)
        ASSERT_LT(std::abs(x), 1e-6f);
}

} // namespace
} // namespace dh
