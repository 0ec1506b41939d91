/*
 * Turns voice requests into OpenAL source and buffer calls. Both factories open a device, build a
 * context on it and hand the finished Impl to the backend; a failure on the way returns null, and
 * the Impl destructor undoes what was opened. Start finds or uploads the clip's buffer, takes a
 * source from the free list and records the two under a new voice id, which the later voice calls
 * look up. Voices that end by themselves keep their source until Collect runs, or until Start
 * finds the free list empty.
 */
#include "engine/audio/internal/openal_audio_backend.h"

#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Returns false in every case, so a caller can set the reason and fail in one return statement;
// with a null `error` the message is dropped.
bool Fail(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return false;
}

} // namespace

struct OpenAlAudioBackend::Impl
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr; // set for a loopback device
    std::string deviceName;
    // Upper bound of the pool. CreateContext lowers it to what the device reports, and
    // AcquireSource lowers it again when a source cannot be made.
    int maxSources = kMaxVoices;
    // Every source made so far, busy or idle. The list only grows, and the destructor deletes from
    // it.
    std::vector<ALuint> allSources;
    // The idle ones, with no buffer attached. A source taken from here must end up in `voices` or
    // be pushed back, or the pool loses it.
    std::vector<ALuint> freeSources;
    struct Voice
    {
        ALuint source = 0;
        AudioClipPtr clip; // keeps the buffer's clip alive while it plays
    };
    std::unordered_map<VoiceId, Voice> voices;
    struct Buffer
    {
        ALuint buffer = 0;
        // Weak, so the cached buffer does not keep its clip alive; Collect reads its expiry as the
        // sign to delete the buffer.
        std::weak_ptr<const AudioClip> clip;
    };
    std::unordered_map<uint64_t, Buffer> buffers; // by clip id
    // Set at the first dropped sound and not cleared again, so a full pool logs one warning rather
    // than one per sound.
    bool warnedFull = false;

    // The context is made current before every call: tests may keep a loopback device next to
    // another, and OpenAL has one current context per process.
    void MakeCurrent() const
    {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    const Voice* Find(VoiceId id) const
    {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    // The preset AL_STOPPED stands if the query fails, which makes such a source count as
    // finished.
    ALint State(ALuint source) const
    {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    void Release(VoiceId id)
    {
        auto it = voices.find(id);
        if (it == voices.end()) return;
        ALuint s = it->second.source;
        alSourceStop(s);
        // Detaching the buffer matters as much as stopping: OpenAL refuses to delete a buffer that
        // is still attached to a source, and Collect may want to delete this one next.
        alSourcei(s, AL_BUFFER, 0);
        freeSources.push_back(s);
        voices.erase(it);
    }

    // Ids are gathered first and released afterwards, because Release erases from `voices` and
    // would invalidate the iterator of the running loop. Paused sources are kept.
    void ReleaseFinished()
    {
        std::vector<VoiceId> done;
        for (auto& [id, v] : voices) {
            ALint state = State(v.source);
            if (state != AL_PLAYING && state != AL_PAUSED) done.push_back(id);
        }
        for (VoiceId id : done) Release(id);
    }

    // Grows the pool by one source at a time, and only when none is idle. At the limit it reclaims
    // voices that have ended; 0 means that every source is still in use.
    ALuint AcquireSource()
    {
        if (freeSources.empty() && static_cast<int>(allSources.size()) < maxSources) {
            // OpenAL holds on to the first error until it is read, so an old one is cleared here
            // to keep it from being blamed on alGenSources.
            alGetError();
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() == AL_NO_ERROR) {
                allSources.push_back(s);
                freeSources.push_back(s);
            } else {
                maxSources = static_cast<int>(allSources.size()); // the device's real limit
            }
        }
        if (freeSources.empty()) ReleaseFinished();
        if (freeSources.empty()) return 0;
        ALuint s = freeSources.back();
        freeSources.pop_back();
        return s;
    }

    // Uploads a clip's samples once and finds them by clip id on later plays. A failed upload is
    // not cached, so the next Start of that clip tries again and logs again.
    ALuint BufferFor(const AudioClipPtr& clip)
    {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.buffer;
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const std::vector<int16_t>& data = clip->data();
        // The size is in bytes: 1000 values of 16 bits make 2000.
        alBufferData(b, format, data.data(), static_cast<ALsizei>(data.size() * sizeof(int16_t)),
                     clip->frequency());
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            if (b) alDeleteBuffers(1, &b);
            Log::Error(LogChannel::Audio, "OpenAL refused the samples of clip '" + clip->name() +
                                              "' (error " + std::to_string(err) + "); it plays silently");
            return 0;
        }
        buffers.emplace(clip->id(), Buffer{b, clip});
        return b;
    }

    // Sets the parameters that can change while a voice plays; Start and SetParams share it so
    // both apply the same limits. A gain of 1.5 becomes 1, and a NaN pitch fails the comparison
    // and becomes 1.
    static void Apply(ALuint s, const VoiceParams& p)
    {
        alSourcef(s, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
        alSourcef(s, AL_PITCH, p.pitch > 0.0f ? p.pitch : 1.0f); // OpenAL refuses a pitch of 0 or less
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    // On failure a context that was created but not made current stays in `context`, where the
    // destructor finds and destroys it.
    bool CreateContext(const ALCint* attributes, std::string* error)
    {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context))
            return Fail(error, "OpenAL could not create a context on '" + deviceName + "'");
        ALCint mono = 0, stereo = 0;
        alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
        alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
        // A device reporting 63 mono and 1 stereo sources gives a limit of 64; one reporting
        // nothing leaves kMaxVoices in place.
        if (mono + stereo > 0) maxSources = std::min(kMaxVoices, mono + stereo);
        // Sounds are not placed in the world: every source sits on the listener.
        alDistanceModel(AL_NONE);
        return true;
    }

    // Takes things down in dependency order: sources let go of their buffers, then sources,
    // buffers, context and device go. It also runs for an Impl that a factory gave up on, hence
    // the null checks.
    ~Impl()
    {
        if (context) {
            MakeCurrent();
            for (ALuint s : allSources) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
            }
            if (!allSources.empty())
                alDeleteSources(static_cast<ALsizei>(allSources.size()), allSources.data());
            for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.buffer);
            // A context should not be current when it is destroyed, so it is released first.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() = default;

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDevice(std::string* error)
{
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        Fail(error, "no sound device could be opened");
        return nullptr;
    }
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    impl->deviceName = name ? name : "default device";
    if (!impl->CreateContext(nullptr, error)) return nullptr;
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate, std::string* error)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Fail(error, "this OpenAL has no ALC_SOFT_loopback");
        return nullptr;
    }
    // Extension functions are not linked directly; they are looked up by name at run time, and all
    // three are needed before a device is opened.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        Fail(error, "ALC_SOFT_loopback functions are missing");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = open(nullptr);
    if (!impl->device) {
        Fail(error, "the loopback device could not be opened");
        return nullptr;
    }
    impl->deviceName = "loopback";
    if (!supported(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        Fail(error, "the loopback device cannot mix stereo float at " + std::to_string(sampleRate) + " Hz");
        return nullptr;
    }
    // Pairs of attribute and value, ended by a 0. They must describe the same format that was just
    // checked, since RenderSamples relies on two floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    if (!impl->CreateContext(attributes, error)) return nullptr;
    impl->renderSamples = render;
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

bool OpenAlAudioBackend::RenderSamples(std::span<float> out)
{
    if (!impl_->renderSamples) return false;
    impl_->MakeCurrent();
    // The count is in frames, not floats: a span of 1024 floats asks for 512 frames.
    impl_->renderSamples(impl_->device, out.data(), static_cast<ALCsizei>(out.size() / 2));
    return true;
}

const std::string& OpenAlAudioBackend::deviceName() const { return impl_->deviceName; }

int OpenAlAudioBackend::maxVoices() const { return impl_->maxSources; }

VoiceId OpenAlAudioBackend::Start(const AudioClipPtr& clip, const VoiceParams& params, float offset)
{
    if (!clip || clip->samples() == 0) return 0;
    Impl& m = *impl_;
    m.MakeCurrent();
    // The buffer comes before the source, so a clip that OpenAL refuses does not take a source out
    // of the pool.
    ALuint buffer = m.BufferFor(clip);
    if (!buffer) return 0;
    ALuint s = m.AcquireSource();
    if (!s) {
        if (!m.warnedFull) {
            m.warnedFull = true;
            Log::Warning(LogChannel::Audio, "all " + std::to_string(m.maxSources) + " voices are busy; '" +
                                                clip->name() +
                                                "' and later sounds are dropped while none is free");
        }
        return 0;
    }
    // Clears older errors so that the check after alSourcePlay covers exactly the calls made for
    // this source.
    alGetError();
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    Impl::Apply(s, params);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // The finite check comes first because clamping a NaN would pass it on; a NaN or infinite
    // offset starts at 0, and so does -1.
    float at = std::isfinite(offset) ? std::clamp(offset, 0.0f, static_cast<float>(clip->length())) : 0.0f;
    if (at > 0.0f) alSourcef(s, AL_SEC_OFFSET, at);
    alSourcePlay(s);
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
        // No voice owns the source yet, so Release cannot return it; it is detached and put back
        // by hand.
        alSourcei(s, AL_BUFFER, 0);
        m.freeSources.push_back(s);
        Log::Error(LogChannel::Audio,
                   "OpenAL could not play '" + clip->name() + "' (error " + std::to_string(err) + ")");
        return 0;
    }
    VoiceId id = NextVoiceId();
    // Storing the clip here keeps its weak reference in `buffers` from expiring while the voice
    // exists.
    m.voices.emplace(id, Impl::Voice{s, clip});
    return id;
}

// An id that is unknown or already released is ignored by Release, so stopping twice does nothing
// the second time.
void OpenAlAudioBackend::Stop(VoiceId voice)
{
    impl_->MakeCurrent();
    impl_->Release(voice);
}

void OpenAlAudioBackend::SetParams(VoiceId voice, const VoiceParams& params)
{
    const Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    impl_->MakeCurrent();
    Impl::Apply(v->source, params);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const
{
    const Impl::Voice* v = impl_->Find(voice);
    if (!v) return false;
    impl_->MakeCurrent();
    return impl_->State(v->source) == AL_PLAYING;
}

// Reads 0 for an unknown voice and also for one that has ended but still waits to be released.
float OpenAlAudioBackend::Position(VoiceId voice) const
{
    const Impl::Voice* v = impl_->Find(voice);
    if (!v) return 0.0f;
    impl_->MakeCurrent();
    if (impl_->State(v->source) != AL_PLAYING) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioBackend::Seek(VoiceId voice, float seconds)
{
    const Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    impl_->MakeCurrent();
    float at =
        std::isfinite(seconds) ? std::clamp(seconds, 0.0f, static_cast<float>(v->clip->length())) : 0.0f;
    alSourcef(v->source, AL_SEC_OFFSET, at);
}

void OpenAlAudioBackend::SetMasterGain(float gain)
{
    impl_->MakeCurrent();
    alListenerf(AL_GAIN, std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, 1.0f));
}

void OpenAlAudioBackend::Collect()
{
    Impl& m = *impl_;
    m.MakeCurrent();
    // Runs before the buffer sweep: releasing a voice detaches its buffer and drops what may be
    // the last reference to the clip, so that buffer can go in the same call.
    m.ReleaseFinished();
    // Voices hold their clips, so a clip nobody else holds is not playing either.
    for (auto it = m.buffers.begin(); it != m.buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = m.buffers.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts ended voices too, until they are released.
int OpenAlAudioBackend::voiceCount() const { return static_cast<int>(impl_->voices.size()); }

} // namespace engine
