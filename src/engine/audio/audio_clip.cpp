/*
 * Builds clips from interleaved samples. Both factories run Check before they copy or convert
 * anything, then hand the finished 16-bit data to the private constructor, which relies on the
 * channel count being 1 or 2.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {
// Atomic, so clips made on different threads still get different ids.
std::atomic<uint64_t> gNextClipId{1};
}

// Members initialise in declaration order, so data_ is filled before frames_ reads its size: 8
// values in 2 channels make 4 frames.
AudioClip::AudioClip(std::string name, std::vector<int16_t> data, int channels, int sampleRate)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels), sampleRate_(sampleRate),
      frames_(static_cast<int64_t>(data_.size()) / channels), id_(gNextClipId++)
{}

bool AudioClip::Check(const std::string& name, size_t count, int channels, int sampleRate)
{
    std::string where = "audio clip '" + name + "': ";
    if (channels != 1 && channels != 2) {
        Log::Error(LogChannel::Audio,
                   where + "channels is " + std::to_string(channels) + "; only 1 or 2 are supported");
        return false;
    }
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        Log::Error(LogChannel::Audio, where + "sampleRate " + std::to_string(sampleRate) + " is outside " +
                                          std::to_string(kMinSampleRate) + ".." +
                                          std::to_string(kMaxSampleRate));
        return false;
    }
    // Needs the channel test above, since a count of 0 would divide by zero here. An empty sample
    // list passes and gives a clip of length 0.
    if (count % static_cast<size_t>(channels) != 0) {
        Log::Error(LogChannel::Audio, where + "samples holds " + std::to_string(count) +
                                          " values, not a whole number of " + std::to_string(channels) +
                                          "-channel frames");
        return false;
    }
    return true;
}

AudioClipPtr AudioClip::FromInt16(std::string name, std::span<const int16_t> samples, int channels,
                                  int sampleRate)
{
    if (!Check(name, samples.size(), channels, sampleRate)) return nullptr;
    return AudioClipPtr(new AudioClip(std::move(name), std::vector<int16_t>(samples.begin(), samples.end()),
                                      channels, sampleRate));
}

AudioClipPtr AudioClip::FromFloat(std::string name, std::span<const float> samples, int channels,
                                  int sampleRate)
{
    if (!Check(name, samples.size(), channels, sampleRate)) return nullptr;
    std::vector<int16_t> data(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // NaN is tested first because clamp would let it through.
        float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends within 16 bits: 1 becomes 32767, -1 becomes -32767, and
        // 0.5 rounds to 16384.
        data[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return AudioClipPtr(new AudioClip(std::move(name), std::move(data), channels, sampleRate));
}

} // namespace engine
