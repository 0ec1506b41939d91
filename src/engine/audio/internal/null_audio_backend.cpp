/*
 * Times voices without playing them. A voice holds its position at an anchor time, and Elapsed
 * works out the present position from the clock, so nothing needs a regular tick. SetParams and
 * Seek move the anchor, and finished voices stay in the map until Stop or Collect removes them.
 */
#include "engine/audio/internal/null_audio_backend.h"

#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioBackend::NullAudioBackend() : NullAudioBackend([] { return Time::unscaledTimeAsDouble(); }) {}

NullAudioBackend::NullAudioBackend(Clock clock) : clock_(std::move(clock)) {}

double NullAudioBackend::Elapsed(const Voice& v) const
{
    // A clock that went back (time reset between runs) counts as no time passed.
    double dt = std::max(0.0, clock_() - v.anchor);
    // Position 1 anchored at 10 with pitch 2 gives 7 when the clock reads 13. Loops are not
    // wrapped here; callers do that.
    return v.position + dt * v.pitch;
}

VoiceId NullAudioBackend::Start(const AudioClipPtr& clip, const VoiceParams& params, float offset)
{
    // Refusing empty clips also keeps v.length above 0, which the fmod calls need.
    if (!clip || clip->samples() == 0) return 0;
    Voice v;
    v.length = clip->length();
    v.position = std::clamp(static_cast<double>(offset), 0.0, v.length);
    // A looping voice may start at the very end, as it wraps to 0.
    if (!params.loop && v.position >= v.length) return 0;
    v.anchor = clock_();
    v.pitch = params.pitch;
    v.loop = params.loop;
    VoiceId id = NextVoiceId();
    voices_.emplace(id, v);
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetParams(VoiceId voice, const VoiceParams& params)
{
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    double now = clock_();
    // Taken before the fields change, so time already passed counts at the old pitch.
    double elapsed = Elapsed(v);
    if (!v.loop && elapsed >= v.length) return; // already over: a new pitch cannot revive it
    v.position = v.loop ? std::fmod(elapsed, v.length) : elapsed;
    // The later time wins, so a clock that went back does not pull the anchor with it.
    v.anchor = std::max(now, v.anchor);
    v.pitch = params.pitch;
    v.loop = params.loop;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const
{
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.loop || Elapsed(it->second) < it->second.length;
}

float NullAudioBackend::Position(VoiceId voice) const
{
    if (!IsPlaying(voice)) return 0.0f;
    const Voice& v = voices_.at(voice);
    double elapsed = Elapsed(v);
    return static_cast<float>(v.loop ? std::fmod(elapsed, v.length) : elapsed);
}

void NullAudioBackend::Seek(VoiceId voice, float seconds)
{
    auto it = voices_.find(voice);
    // A finished voice cannot be revived by seeking.
    if (it == voices_.end() || !IsPlaying(voice)) return;
    Voice& v = it->second;
    v.position = std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0, v.length);
    v.anchor = std::max(clock_(), v.anchor);
}

void NullAudioBackend::Collect()
{
    std::erase_if(voices_, [this](const auto& entry) {
        const Voice& v = entry.second;
        // Looping voices never finish, so only Stop removes them.
        return !v.loop && Elapsed(v) >= v.length;
    });
}

} // namespace engine
