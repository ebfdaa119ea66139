/*
 * Builds the game's sounds from arithmetic instead of loading them from files. A table pairs each
 * clip name with a function that starts from a silent buffer, adds tones and filtered noise to it,
 * shapes the sum and scales it to a chosen peak. A lookup by name runs that function on the first
 * request and keeps the clip, so later requests from whichever thread share one result. A
 * low-priority thread can work through the whole table in advance, and the destructor waits for it
 * because it uses the library's own table and slots.
 */
#include "platform/audio/ClipLibrary.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace dh {

namespace {

constexpr float rate = static_cast<float>(ClipLibrary::sampleRate);
constexpr float tau = 2.0f * std::numbers::pi_v<float>;
// Seconds per sample, so per-sample work can multiply instead of divide.
constexpr float perSample = 1.0f / rate;

using Buffer = std::vector<float>;

// Zeros matter here: the sound makers add into the buffer rather than overwrite it. The length is
// rounded down to whole samples.
Buffer silence(float seconds) {
    return Buffer(static_cast<std::size_t>(seconds * rate), 0.0f);
}

// Turns a time into a sample index, rounded down. Negative times become 0, since converting a
// negative float to an unsigned type is undefined.
std::size_t at(float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * rate);
}

// A fixed-seed noise source, so every run makes the same sounds.
struct Noise {
    std::uint32_t state;
    // The state wraps at 32 bits, which unsigned arithmetic allows. Its upper 24 bits fit a float
    // exactly and are mapped to -1 up to just under 1: 0 gives -1 and 8388608 gives 0.
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) * (1.0f / 8388608.0f) - 1.0f;
    }
};

// The share of the gap to the input that a one-pole filter closes per sample, in y += a * (x - y).
// It nears 1 for high cutoffs; the floor of 1 Hz keeps it above 0, where the filter would never
// move.
float lowpassCoefficient(float cutoff) {
    return 1.0f - std::exp(-tau * std::max(cutoff, 1.0f) / rate);
}

enum class Wave { Sine, Triangle, Square, Saw };

// Phase counts in turns and must lie in 0 to 1; results lie in -1 to 1. The triangle starts at its
// peak: phase 0 gives 1, 0.5 gives -1. The wave is fixed at compile time, so the sample loop does
// not have to choose it again.
template <Wave W> float oscillator(float phase) {
    if constexpr (W == Wave::Sine) return std::sin(tau * phase);
    if constexpr (W == Wave::Triangle) return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    if constexpr (W == Wave::Square) return phase < 0.5f ? 1.0f : -1.0f;
    if constexpr (W == Wave::Saw) return 2.0f * phase - 1.0f;
}

// A pitched sound: frequency sweeping from f0 to f1 over its length, a linear attack, an
// exponential decay (tau seconds, 0 for none) and a linear release after `length`.
struct Tone {
    float start = 0;
    float length = 0.1f;
    float f0 = 440;
    float f1 = 0; // 0: no sweep
    Wave wave = Wave::Sine;
    float amp = 1;
    // Zero is allowed: the first sample is then already at full level, and the division by it is
    // never reached.
    float attack = 0.002f;
    float decay = 0;
    float release = 0.005f;
    float vibratoHz = 0;
    float vibratoDepth = 0; // share of the frequency
    float detune = 0;       // a second voice this share above, for width
    float cutoff = 0;       // a one-pole low-pass on the note, 0 for none
};

// Adds a tone; `wrap` lays what runs past the end onto the start, for seamless loops.
template <Wave W> void addTone(Buffer& b, const Tone& t, bool wrap) {
    // Wrapping takes an index modulo n, so an empty buffer has to leave here.
    const std::size_t n = b.size();
    if (n == 0) return;
    const std::size_t first = at(t.start);
    const std::size_t count = at(t.length + t.release);
    // The sweep ends with the length, not with the release, so the pitch holds at f1 while the
    // note fades.
    const std::size_t sweepEnd = at(t.length);
    const float f1 = t.f1 > 0 ? t.f1 : t.f0;
    // Sweeps, decays and the vibrato advance by a constant factor or turn per sample.
    const float sweepStep =
        std::pow(f1 / t.f0, 1.0f / static_cast<float>(std::max<std::size_t>(sweepEnd, 1)));
    // After `decay` seconds the level has fallen to 1/e, about 0.37. A factor of 1 leaves it
    // unchanged.
    const float decayStep = t.decay > 0 ? std::exp(-1.0f / (t.decay * rate)) : 1.0f;
    // With a coefficient of 1 the filter passes the wave through untouched.
    const float a = t.cutoff > 0 ? lowpassCoefficient(t.cutoff) : 1.0f;
    const float turn = tau * t.vibratoHz / rate;
    const float turnCos = std::cos(turn), turnSin = std::sin(turn);
    // Vibrato is a point on the unit circle, turned by a fixed angle per sample, which spares a
    // sine call each time. It starts at sine 0, so a note begins on pitch.
    float vibCos = 1, vibSin = 0;
    float f = t.f0, decay = 1, phase = 0, phase2 = 0, filtered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t k = first + i;
        if (k >= n) {
            if (!wrap) break;
            k %= n;
        }
        const float s = static_cast<float>(i) * perSample;
        float env = s < t.attack ? s / t.attack : 1.0f;
        env *= decay;
        // Past the length the level falls in a straight line to zero. The clamp stops rounding
        // from pushing it below zero, which would flip the wave.
        if (s > t.length) env *= std::max(0.0f, 1.0f - (s - t.length) / t.release);
        decay *= decayStep;
        if (i < sweepEnd) f *= sweepStep;
        const float vib = 1.0f + t.vibratoDepth * vibSin;
        // The new cosine waits in c because the sine's update still needs the old one.
        const float c = vibCos * turnCos - vibSin * turnSin;
        vibSin = vibSin * turnCos + vibCos * turnSin;
        vibCos = c;
        phase += f * vib * perSample;
        // One subtraction is enough as long as the frequency stays below the sample rate, since a
        // step is then less than a whole turn.
        if (phase >= 1) phase -= 1;
        float v = oscillator<W>(phase);
        if (t.detune > 0) {
            phase2 += f * vib * (1.0f + t.detune) * perSample;
            if (phase2 >= 1) phase2 -= 1;
            // Averaging keeps the pair within the range of one voice. The two drift in and out of
            // phase: 150 Hz with a detune of 0.012 adds 151.8 Hz, a slow beat of 1.8 Hz.
            v = 0.5f * (v + oscillator<W>(phase2));
        }
        filtered += a * (v - filtered);
        b[k] += t.amp * env * filtered;
    }
}

// Chooses the wave once per tone instead of once per sample. Without `wrap`, whatever runs past
// the end of the buffer is cut off.
void add(Buffer& b, const Tone& t, bool wrap = false) {
    switch (t.wave) {
    case Wave::Sine:
        addTone<Wave::Sine>(b, t, wrap);
        break;
    case Wave::Triangle:
        addTone<Wave::Triangle>(b, t, wrap);
        break;
    case Wave::Square:
        addTone<Wave::Square>(b, t, wrap);
        break;
    case Wave::Saw:
        addTone<Wave::Saw>(b, t, wrap);
        break;
    }
}

// A burst of noise through a low-pass sweeping from cutoff0 to cutoff1, with an optional
// high-pass and tremolo (a growl's rasp).
struct Hiss {
    float start = 0;
    float length = 0.1f;
    float amp = 1;
    float attack = 0.001f;
    // Unlike a tone's decay, 0 does not mean none: it is raised to 0.0005 s, the shortest fade
    // allowed.
    float decay = 0.05f;
    float cutoff0 = 8000;
    float cutoff1 = 0; // 0: no sweep
    float highpass = 0;
    float tremoloHz = 0;
    // The largest share of the level taken away: 0.7 makes the loudness swing between 1 and 0.3.
    float tremoloDepth = 0;
    // Layers of one sound take different seeds, otherwise they would add up the same noise instead
    // of independent noise.
    std::uint32_t seed = 1;
};

// Noise never wraps: it stops at the end of the buffer, so a loop must place its bursts to end in
// time.
void add(Buffer& b, const Hiss& h) {
    Noise noise{h.seed};
    const std::size_t first = at(h.start);
    const std::size_t count = at(h.length);
    const float c1 = h.cutoff1 > 0 ? h.cutoff1 : h.cutoff0;
    const float sweepStep =
        std::pow(c1 / h.cutoff0, 1.0f / static_cast<float>(std::max<std::size_t>(count, 1)));
    const float decayStep = std::exp(-1.0f / (std::max(h.decay, 0.0005f) * rate));
    const float hp = h.highpass > 0 ? lowpassCoefficient(h.highpass) : 0.0f;
    const float turn = tau * h.tremoloHz / rate;
    const float turnCos = std::cos(turn), turnSin = std::sin(turn);
    float tremCos = 1, tremSin = 0;
    float cutoff = h.cutoff0, coefficient = 0, decay = 1, low = 0, base = 0;
    for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
        const float s = static_cast<float>(i) / rate;
        float env = s < h.attack ? s / h.attack : 1.0f;
        env *= decay;
        decay *= decayStep;
        // The last few milliseconds fade out, so a cut burst does not click.
        const float tail = (h.length - s) / 0.003f;
        // The factor drops below 1 in the last 3 ms; 1.5 ms before the end it is 0.5.
        if (tail < 1) env *= std::max(0.0f, tail);
        if (h.tremoloHz > 0) {
            env *= 1.0f - h.tremoloDepth * (0.5f + 0.5f * tremSin);
            const float c = tremCos * turnCos - tremSin * turnSin;
            tremSin = tremSin * turnCos + tremCos * turnSin;
            tremCos = c;
        }
        // The filter follows its sweep every few samples; finer steps are not heard.
        if (i % 16 == 0) coefficient = lowpassCoefficient(cutoff);
        // The cutoff moves on every sample although the coefficient reads it only on every
        // sixteenth, so the sweep still arrives at cutoff1 on time.
        cutoff *= sweepStep;
        low += coefficient * (noise.next() - low);
        float v = low;
        if (hp > 0) {
            // `base` follows the part below the high-pass frequency; subtracting it leaves the
            // part above.
            base += hp * (v - base);
            v -= base;
        }
        b[first + i] += h.amp * env * v;
    }
}

// Walks from the end backwards so that b[i - d] still holds its value from before this pass;
// forwards, each echo would feed the next within one pass. The passes compound: gain 0.3 with 2
// taps gives copies at 0.6 after one delay and 0.09 after two.
void echo(Buffer& b, float delay, float gain, int taps) {
    const std::size_t d = at(delay);
    if (d == 0) return;
    for (int t = 0; t < taps; ++t)
        for (std::size_t i = b.size(); i-- > d;)
            b[i] += gain * b[i - d];
}

// Filters in place what the buffer holds so far; layers added afterwards keep their highs.
void lowpass(Buffer& b, float cutoff) {
    const float a = lowpassCoefficient(cutoff);
    float y = 0;
    for (float& x : b)
        x = (y += a * (x - y));
}

// Gentle saturation: fuller shots without hard clipping.
void drive(Buffer& b, float amount) {
    // Scales so that an input of 1 still comes out as 1. At amount 1.5 quiet samples grow about
    // 1.66 times while loud ones level off near 1.1. The amount must not be 0, which would divide
    // by zero.
    const float norm = 1.0f / std::tanh(amount);
    for (float& x : b)
        x = std::tanh(amount * x) * norm;
}

void normalise(Buffer& b, float peak) {
    float top = 0;
    for (float x : b)
        top = std::max(top, std::abs(x));
    // A silent or empty buffer has no peak to scale by and stays as it is.
    if (top <= 0) return;
    const float g = peak / top;
    for (float& x : b)
        x *= g;
}

void fadeOut(Buffer& b, float seconds) {
    // The fade is never longer than the buffer. The very last sample is multiplied by 0, so the
    // clip ends at rest.
    const std::size_t n = std::min(b.size(), at(seconds));
    for (std::size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// The fade comes second and can only lower samples, so `peak` remains the upper limit.
Buffer finish(Buffer b, float peak) {
    normalise(b, peak);
    fadeOut(b, 0.005f);
    return b;
}

Buffer click() {
    Buffer b = silence(0.05f);
    // The length of 0.045 s plus the default release of 0.005 s exactly fills the 0.05 s buffer.
    add(b, Tone{.length = 0.045f, .f0 = 1900, .f1 = 1500, .amp = 0.6f, .attack = 0.0005f, .decay = 0.006f});
    add(b, Hiss{.length = 0.004f, .amp = 0.3f, .attack = 0.0002f, .decay = 0.0015f, .seed = 7});
    return finish(b, 0.6f);
}

// A gunshot: a crack, a burst of darkening noise and a low thump.
struct ShotRecipe {
    // The gunshots fill these fields by position, so reordering them would silently change the
    // sounds.
    float length;
    float crackDecay, crackCutoff;
    float bodyDecay, bodyCutoff0, bodyCutoff1;
    float thumpFrom, thumpTo, thumpDecay, thumpAmp;
    std::uint32_t seed;
};

// The result is not yet scaled to a peak, so a caller can add echo or further tones before it
// calls finish.
Buffer shot(const ShotRecipe& r) {
    Buffer b = silence(r.length);
    add(b, Hiss{.length = 0.03f,
                .amp = 0.9f,
                .attack = 0.0003f,
                .decay = r.crackDecay,
                .cutoff0 = r.crackCutoff,
                .cutoff1 = r.crackCutoff * 0.5f,
                .highpass = 1500,
                .seed = r.seed});
    // Uses the seed after the crack's, so recipes need seeds at least two apart to keep their
    // noise distinct.
    add(b, Hiss{.length = r.length,
                .amp = 0.9f,
                .attack = 0.001f,
                .decay = r.bodyDecay,
                .cutoff0 = r.bodyCutoff0,
                .cutoff1 = r.bodyCutoff1,
                .seed = r.seed + 1});
    add(b, Tone{.length = r.length * 0.7f,
                .f0 = r.thumpFrom,
                .f1 = r.thumpTo,
                .amp = r.thumpAmp,
                .attack = 0.001f,
                .decay = r.thumpDecay});
    // Saturates the sum, not each layer: three layers near 0.9 can add up to well over 1, and this
    // bends them back to about 1.1 at most.
    drive(b, 1.5f);
    return b;
}

Buffer shotGeneric() {
    return finish(shot({0.45f, 0.004f, 12000, 0.06f, 5000, 600, 160, 45, 0.07f, 0.9f, 11}), 0.9f);
}

// Compared with the generic shot, the body is darker (3500 down to 350 Hz) and rings twice as
// long, with a decay of 0.12 s against 0.06.
Buffer shotShotgun() {
    return finish(shot({0.7f, 0.005f, 10000, 0.12f, 3500, 350, 120, 40, 0.12f, 1.0f, 21}), 0.95f);
}

Buffer shotSniper() {
    Buffer b = shot({1.2f, 0.003f, 15000, 0.08f, 6000, 800, 140, 40, 0.1f, 0.8f, 31});
    // Repeats follow at 0.22 and 0.44 s. This comes before finish, since the echo changes the
    // peak.
    echo(b, 0.22f, 0.3f, 2);
    return finish(b, 0.95f);
}

Buffer shotThumper() {
    Buffer b = silence(0.6f);
    add(b, Tone{.length = 0.45f, .f0 = 240, .f1 = 55, .amp = 1.0f, .attack = 0.002f, .decay = 0.12f});
    add(b, Tone{.length = 0.12f, .f0 = 480, .f1 = 200, .wave = Wave::Triangle, .amp = 0.2f, .decay = 0.03f});
    add(b, Hiss{.length = 0.4f,
                .amp = 0.5f,
                .attack = 0.002f,
                .decay = 0.05f,
                .cutoff0 = 900,
                .cutoff1 = 300,
                .seed = 41});
    drive(b, 1.2f);
    return finish(b, 0.85f);
}

Buffer shotMinigun() {
    Buffer b = silence(0.1f);
    add(b, Hiss{.length = 0.1f,
                .amp = 1.0f,
                .attack = 0.0005f,
                .decay = 0.015f,
                .cutoff0 = 7000,
                .cutoff1 = 2000,
                .seed = 51});
    add(b, Hiss{.length = 0.01f,
                .amp = 0.6f,
                .attack = 0.0002f,
                .decay = 0.002f,
                .cutoff0 = 12000,
                .highpass = 2000,
                .seed = 52});
    // A square wave is rich in overtones; the 2000 Hz cutoff takes off their edge.
    add(b, Tone{.length = 0.06f,
                .f0 = 320,
                .f1 = 180,
                .wave = Wave::Square,
                .amp = 0.25f,
                .decay = 0.012f,
                .cutoff = 2000});
    return finish(b, 0.7f);
}

Buffer shotSlugger() {
    Buffer b = shot({0.8f, 0.005f, 9000, 0.09f, 2500, 300, 95, 32, 0.16f, 1.1f, 61});
    // These two rings are added after the saturation in shot, so they stay pure. Their frequencies
    // are not in a simple ratio, which makes them sound like struck metal.
    add(b, Tone{.length = 0.3f, .f0 = 1250, .amp = 0.2f, .decay = 0.06f});
    add(b, Tone{.length = 0.3f, .f0 = 1830, .amp = 0.15f, .decay = 0.05f});
    return finish(b, 0.95f);
}

// A mechanical clack: a bright tick with a short metallic ring.
void clack(Buffer& b, float start, float amp, float ring, std::uint32_t seed) {
    add(b, Hiss{.start = start,
                .length = 0.03f,
                .amp = amp,
                .attack = 0.0003f,
                .decay = 0.007f,
                .cutoff0 = 6000,
                .highpass = 1300,
                .seed = seed});
    add(b, Tone{.start = start,
                .length = 0.05f,
                .f0 = ring,
                .amp = amp * 0.35f,
                .attack = 0.0005f,
                .decay = 0.011f});
}

// Two clacks with a soft slide between them, from 0.15 to 0.45 s. The second clack is louder and
// lower, and a short thud at the same instant gives it weight.
Buffer reload() {
    Buffer b = silence(0.9f);
    clack(b, 0.03f, 0.8f, 2600, 71);
    add(b, Hiss{.start = 0.15f,
                .length = 0.3f,
                .amp = 0.15f,
                .attack = 0.1f,
                .decay = 0.15f,
                .cutoff0 = 2500,
                .cutoff1 = 1500,
                .highpass = 800,
                .seed = 72});
    clack(b, 0.55f, 1.0f, 2100, 73);
    add(b, Tone{.start = 0.55f, .length = 0.08f, .f0 = 300, .f1 = 180, .amp = 0.3f, .decay = 0.02f});
    return finish(b, 0.6f);
}

// A footfall: a dull thud of filtered noise and a low tone.
Buffer step(float length, float cutoff, float attack, float toneFrom, float toneAmp, float grit, float peak,
            std::uint32_t seed) {
    Buffer b = silence(length);
    add(b, Hiss{.length = length,
                .amp = 1.0f,
                .attack = attack,
                .decay = 0.03f,
                .cutoff0 = cutoff * 2,
                .cutoff1 = cutoff,
                .seed = seed});
    // Also guards the sweep: the crouching step passes a frequency of 0, and a tone would divide 0
    // by 0 and fill the buffer with NaN.
    if (toneAmp > 0)
        add(b, Tone{.length = 0.08f,
                    .f0 = toneFrom,
                    .f1 = toneFrom * 0.65f,
                    .amp = toneAmp,
                    .attack = attack,
                    .decay = 0.03f});
    if (grit > 0)
        add(b, Hiss{.length = 0.04f,
                    .amp = grit,
                    .attack = 0.001f,
                    .decay = 0.01f,
                    .cutoff0 = 9000,
                    .highpass = 3000,
                    .seed = seed + 1});
    return finish(b, peak);
}

Buffer stepClimb() {
    Buffer b = silence(0.25f);
    add(b, Tone{.length = 0.2f,
                .f0 = 880,
                .wave = Wave::Triangle,
                .amp = 0.5f,
                .attack = 0.001f,
                .decay = 0.05f});
    // 1320 Hz is one and a half times 880, a fifth above the main ring.
    add(b, Tone{.length = 0.2f, .f0 = 1320, .amp = 0.3f, .attack = 0.001f, .decay = 0.04f});
    add(b, Tone{.length = 0.1f, .f0 = 220, .amp = 0.3f, .attack = 0.001f, .decay = 0.03f});
    add(b, Hiss{.length = 0.02f,
                .amp = 0.4f,
                .attack = 0.0003f,
                .decay = 0.006f,
                .cutoff0 = 6000,
                .highpass = 1000,
                .seed = 91});
    return finish(b, 0.35f);
}

Buffer jump() {
    Buffer b = silence(0.35f);
    add(b, Hiss{.length = 0.35f,
                .amp = 0.6f,
                .attack = 0.06f,
                .decay = 0.09f,
                .cutoff0 = 1800,
                .cutoff1 = 900,
                .highpass = 300,
                .seed = 101});
    add(b, Tone{.length = 0.1f, .f0 = 160, .f1 = 120, .amp = 0.3f, .attack = 0.003f, .decay = 0.04f});
    return finish(b, 0.35f);
}

Buffer land() {
    Buffer b = silence(0.35f);
    add(b, Hiss{.length = 0.35f,
                .amp = 1.0f,
                .attack = 0.002f,
                .decay = 0.06f,
                .cutoff0 = 600,
                .cutoff1 = 200,
                .seed = 111});
    add(b, Tone{.length = 0.25f, .f0 = 70, .f1 = 45, .amp = 0.8f, .attack = 0.002f, .decay = 0.08f});
    add(b, Hiss{.length = 0.06f,
                .amp = 0.15f,
                .attack = 0.001f,
                .decay = 0.02f,
                .cutoff0 = 9000,
                .highpass = 2500,
                .seed = 112});
    return finish(b, 0.6f);
}

Buffer hurt() {
    Buffer b = silence(0.45f);
    add(b, Tone{.length = 0.35f,
                .f0 = 190,
                .f1 = 120,
                .wave = Wave::Saw,
                .amp = 0.8f,
                .attack = 0.015f,
                .decay = 0.12f,
                .release = 0.05f,
                .vibratoHz = 9,
                .vibratoDepth = 0.03f});
    add(b, Hiss{.length = 0.3f, .amp = 0.15f, .attack = 0.01f, .decay = 0.08f, .cutoff0 = 2500, .seed = 121});
    // Runs over voice and breath together, dulling the saw's buzz.
    lowpass(b, 1200);
    return finish(b, 0.5f);
}

Buffer dinoDeath() {
    Buffer b = silence(1.8f);
    add(b, Tone{.length = 1.1f,
                .f0 = 150,
                .f1 = 55,
                .wave = Wave::Saw,
                .amp = 1.0f,
                .attack = 0.08f,
                .decay = 0.7f,
                .release = 0.2f,
                .vibratoHz = 5.5f,
                .vibratoDepth = 0.06f,
                .detune = 0.012f});
    // Starts an octave below the main voice and falls alongside it.
    add(b, Tone{.length = 1.1f,
                .f0 = 75,
                .f1 = 28,
                .wave = Wave::Square,
                .amp = 0.4f,
                .attack = 0.1f,
                .decay = 0.8f,
                .release = 0.2f,
                .cutoff = 400});
    add(b, Hiss{.length = 1.2f,
                .amp = 0.5f,
                .attack = 0.05f,
                .decay = 0.5f,
                .cutoff0 = 1800,
                .cutoff1 = 500,
                .tremoloHz = 30,
                .tremoloDepth = 0.7f,
                .seed = 131});
    // Has to come before the fall is added: it muffles only the roar, which is still fading out
    // when the fall begins at 1.2 s.
    lowpass(b, 2500);
    // The body meets the ground.
    add(b, Hiss{.start = 1.2f,
                .length = 0.5f,
                .amp = 0.8f,
                .attack = 0.003f,
                .decay = 0.08f,
                .cutoff0 = 500,
                .cutoff1 = 150,
                .seed = 132});
    add(b, Tone{.start = 1.2f,
                .length = 0.4f,
                .f0 = 60,
                .f1 = 35,
                .amp = 0.8f,
                .attack = 0.003f,
                .decay = 0.12f});
    return finish(b, 0.85f);
}

// Note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz and 45 gives 110 Hz.
float midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Eight bars at 96 beats a minute in A minor (Am F C G Am F G E): a soft pad, a plucked bass,
// a lead and a light kit. Everything that rings past the end wraps to the start, so the loop
// has no seam.
Buffer menuMusic() {
    // A beat is 0.625 s, a bar 2.5 s and the whole loop 20 s.
    constexpr float beat = 60.0f / 96.0f;
    constexpr float bar = 4 * beat;
    Buffer b = silence(8 * bar);
    const int chords[8][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62},
                              {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}};
    // One root per bar, read with the same index as the chords, so the two tables must change
    // together.
    const int roots[8] = {45, 41, 48, 43, 45, 41, 43, 40};
    for (int i = 0; i < 8; ++i) {
        const float t0 = static_cast<float>(i) * bar;
        // Each chord's release of 0.4 s overlaps the next chord's slow attack. The last chord's
        // release lands on the start of the loop, under the first chord.
        for (int note : chords[i])
            add(b,
                Tone{.start = t0,
                     .length = bar,
                     .f0 = midi(note),
                     .wave = Wave::Triangle,
                     .amp = 0.07f,
                     .attack = 0.35f,
                     .release = 0.4f,
                     .vibratoHz = 4.5f,
                     .vibratoDepth = 0.002f,
                     .detune = 0.004f,
                     .cutoff = 1800},
                true);
        // Bass eighths: root, rest, root, octave, rest, root, fifth, root.
        const int pattern[8] = {0, -1, 0, 12, -1, 0, 7, 0};
        for (int e = 0; e < 8; ++e) {
            // A negative entry marks a rest, so the pattern cannot hold steps below the root.
            if (pattern[e] < 0) continue;
            // The note and its release take 0.311 s of the 0.3125 s eighth, so bass notes never
            // overlap.
            add(b,
                Tone{.start = t0 + static_cast<float>(e) * beat / 2,
                     .length = beat * 0.45f,
                     .f0 = midi(roots[i] + pattern[e]),
                     .wave = Wave::Saw,
                     .amp = 0.16f,
                     .attack = 0.004f,
                     .decay = 0.18f,
                     .release = 0.03f,
                     .cutoff = 700},
                true);
        }
    }
    struct Lead {
        int bar;
        // `beat` is the start within the bar, counted from 0; `beats` is the length.
        float beat, beats;
        int note;
    };
    // The lengths in each bar add up to four beats. For example {2, 2.5, 0.5, 74} starts at 5 +
    // 1.5625 = 6.5625 s and sounds at about 587 Hz.
    const Lead melody[] = {
        {0, 0, 1, 76},    {0, 1, 1, 81},       {0, 2, 0.5f, 79}, {0, 2.5f, 0.5f, 76}, {0, 3, 1, 74},
        {1, 0, 2, 72},    {1, 2, 1, 69},       {1, 3, 1, 72},    {2, 0, 1, 76},       {2, 1, 1, 79},
        {2, 2, 0.5f, 76}, {2, 2.5f, 0.5f, 74}, {2, 3, 1, 72},    {3, 0, 3, 74},       {3, 3, 1, 71},
        {4, 0, 1, 76},    {4, 1, 1, 81},       {4, 2, 1, 84},    {4, 3, 0.5f, 83},    {4, 3.5f, 0.5f, 81},
        {5, 0, 2, 81},    {5, 2, 1, 79},       {5, 3, 1, 77},    {6, 0, 1, 79},       {6, 1, 1, 74},
        {6, 2, 1, 71},    {6, 3, 1, 74},       {7, 0, 3, 76},    {7, 3, 1, 68}};
    for (const Lead& l : melody)
        add(b,
            Tone{.start = static_cast<float>(l.bar) * bar + l.beat * beat,
                 .length = l.beats * beat * 0.9f,
                 .f0 = midi(l.note),
                 .wave = Wave::Square,
                 .amp = 0.07f,
                 .attack = 0.01f,
                 .decay = 0.6f,
                 .release = 0.08f,
                 .vibratoHz = 5.0f,
                 .vibratoDepth = 0.004f,
                 .cutoff = 2200},
            true);
    // Drums: kick on 1 and 3 (and the "and" of 3 every other bar), snare on 2 and 4, hats between.
    std::uint32_t seed = 200;
    // Drums are added without wrapping, which loses nothing: the last hat starts at 19.69 s and
    // ends 0.05 s later, inside the 20 s. The seed rises with each noise burst, so no two hits
    // share the same noise.
    for (int i = 0; i < 8; ++i) {
        const float t0 = static_cast<float>(i) * bar;
        // Beats count from 0 here, so 0 and 2 are the first and third.
        std::vector<float> kicks = {0, 2};
        if (i % 2) kicks.push_back(2.5f);
        for (float k : kicks)
            add(b, Tone{.start = t0 + k * beat,
                        .length = 0.2f,
                        .f0 = 120,
                        .f1 = 45,
                        .amp = 0.35f,
                        .attack = 0.002f,
                        .decay = 0.08f});
        for (float s : {1.0f, 3.0f}) {
            add(b, Hiss{.start = t0 + s * beat,
                        .length = 0.2f,
                        .amp = 0.12f,
                        .attack = 0.001f,
                        .decay = 0.05f,
                        .cutoff0 = 6000,
                        .cutoff1 = 3000,
                        .highpass = 700,
                        .seed = ++seed});
            add(b, Tone{.start = t0 + s * beat,
                        .length = 0.08f,
                        .f0 = 190,
                        .f1 = 150,
                        .amp = 0.1f,
                        .attack = 0.001f,
                        .decay = 0.03f});
        }
        for (int h = 0; h < 4; ++h)
            add(b, Hiss{.start = t0 + (static_cast<float>(h) + 0.5f) * beat,
                        .length = 0.05f,
                        .amp = 0.05f,
                        .attack = 0.0005f,
                        .decay = 0.015f,
                        .cutoff0 = 12000,
                        .highpass = 5000,
                        .seed = ++seed});
    }
    // Only the level is set. The fade in finish would put a dip at the point where the loop starts
    // over.
    normalise(b, 0.5f);
    return b;
}

} // namespace

// The library is built on the first call; the language guarantees that this happens once even if
// several threads arrive together.
const ClipLibrary& ClipLibrary::shared() {
    static const ClipLibrary library;
    return library;
}

// Only lists the recipes; no sound is made yet. The + turns a lambda without captures into a plain
// function pointer, like the other entries.
ClipLibrary::ClipLibrary() {
    // The loop first: the front door plays it at once, and it takes the longest to make.
    recipes_ = {
        {"menu_music", &menuMusic},
        {"click", &click},
        {"shot_generic", &shotGeneric},
        {"shot_shotgun", &shotShotgun},
        {"shot_sniper", &shotSniper},
        {"shot_thumper", &shotThumper},
        {"shot_minigun", &shotMinigun},
        {"shot_slugger", &shotSlugger},
        {"reload", &reload},
        {"step_walk", +[] { return step(0.2f, 350, 0.004f, 90, 0.5f, 0, 0.35f, 141); }},
        {"step_run", +[] { return step(0.18f, 700, 0.002f, 110, 0.5f, 0.2f, 0.45f, 151); }},
        {"step_crouch", +[] { return step(0.25f, 250, 0.02f, 0, 0, 0, 0.22f, 161); }},
        {"step_climb", &stepClimb},
        {"jump", &jump},
        {"land", &land},
        {"hurt", &hurt},
        {"dino_death", &dinoDeath},
    };
    // Slot i belongs to recipe i, so the table must not grow or be reordered from here on. A fixed
    // array suits the slots because a once flag can be neither copied nor moved.
    made_ = std::make_unique<Made[]>(recipes_.size());
}

// Returns a pointer into the table, not a copy: find derives the slot number from its position.
const ClipLibrary::Recipe* ClipLibrary::recipe(std::string_view name) const {
    for (const Recipe& r : recipes_)
        if (r.name == name) return &r;
    return nullptr;
}

// Answers from the table alone and never triggers synthesis.
bool ClipLibrary::has(std::string_view name) const {
    return recipe(name) != nullptr;
}

// An unknown name gives null. The first request for a clip pays for its synthesis on the calling
// thread.
std::shared_ptr<const AudioClip> ClipLibrary::find(std::string_view name) const {
    const Recipe* r = recipe(name);
    if (!r) return nullptr;
    Made& made = made_[static_cast<std::size_t>(r - recipes_.data())];
    // Threads asking for the same clip wait until the first has made it, while different clips can
    // be made in parallel. If making one throws, the flag stays unset and the next request tries
    // again.
    std::call_once(made.once, [&] { made.clip = std::make_shared<const AudioClip>(r->name, sampleRate, r->make()); });
    return made.clip;
}

void ClipLibrary::prepareAll() const {
    for (const Recipe& r : recipes_)
        find(r.name);
}

// Later calls do nothing, so at most one background thread exists.
void ClipLibrary::prepareAllInBackground() const {
    std::call_once(preparing_, [this] {
        preparingAll_ = true;
        // The thread id limits the lower priority to this thread on Linux. The thread holds
        // `this`, so the library must outlive it.
        preparer_ = std::thread([this] {
            // Work ahead of need: on a busy machine the window's opening and the scene's load, on
            // the other threads, go first (a clip asked for before this thread reached it is made
            // by whoever asks).
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
            prepareAll();
        });
    });
}

ClipLibrary::~ClipLibrary() {
    // Waits until the remaining clips are made. Without the join, destroying a running std::thread
    // would end the program.
    if (preparer_.joinable()) preparer_.join();
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const Recipe& r : recipes_)
        out.push_back(r.name);
    // Alphabetical, unlike the table, whose order decides what is prepared first.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace dh
