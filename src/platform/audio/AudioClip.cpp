/*
 * Holds the samples and derives the length from them; a rate below 1 becomes 1, so length() never
 * divides by zero.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace dh {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), samples_(std::move(samples)) {}

float AudioClip::length() const {
    return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

} // namespace dh
