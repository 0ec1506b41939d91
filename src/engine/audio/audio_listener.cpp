/*
 * Clamps and stores the volume, then passes it to the current system's backend; NaN changes
 * nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioListener::SetVolume(float volume)
{
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::Get().backend().SetMasterGain(volume_);
}

} // namespace engine
