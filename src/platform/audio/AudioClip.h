#pragma once
#include <string>
#include <vector>

namespace dh {

// A sound in memory: mono PCM samples in -1..1 at a sample rate. Never changed once made, so the
// mixer thread can read it while the game plays it.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // Seconds.
    float length() const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

} // namespace dh
