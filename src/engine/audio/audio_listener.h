#pragma once
// The listener's volume: a gain over every sound, kept across scene loads and audio systems.
namespace engine {

class AudioListener
{
public:
    static float volume() { return volume_; }
    // 0..1; 0 silences everything while sources keep playing (and timing) underneath.
    static void SetVolume(float volume);

private:
    static inline float volume_ = 1.0f;
};

} // namespace engine
