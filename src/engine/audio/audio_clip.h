#pragma once
// A sound: 16-bit PCM, mono or stereo, at its own sample rate. Clips are immutable once made and
// shared (AudioClipPtr) by every source that plays them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip
{
public:
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;

    // `samples` interleaved by channel. Returns null and logs an error naming the clip and the field
    // when the data does not describe a clip (channels other than 1 or 2, a rate out of range, a
    // sample count that is not a whole number of frames).
    static AudioClipPtr FromInt16(std::string name, std::span<const int16_t> samples, int channels,
                                  int sampleRate);
    // Float samples in [-1, 1] (clamped; NaN reads as silence).
    static AudioClipPtr FromFloat(std::string name, std::span<const float> samples, int channels,
                                  int sampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; } // samples per second per channel
    int64_t samples() const { return frames_; }   // frames: one sample per channel
    double length() const { return static_cast<double>(frames_) / sampleRate_; } // seconds
    const std::vector<int16_t>& data() const { return data_; }
    // Never reused within a process, so caches may key on it.
    uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, std::vector<int16_t> data, int channels, int sampleRate);
    static bool Check(const std::string& name, size_t count, int channels, int sampleRate);

    std::string name_;
    std::vector<int16_t> data_;
    int channels_;
    int sampleRate_;
    int64_t frames_;
    uint64_t id_;
};

} // namespace engine
