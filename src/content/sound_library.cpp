/*
 * Synthesises the game's sounds from numeric recipes and hands them out as clips by name. A recipe
 * layers tones and filtered noise in a mono float buffer, and Finish fades it, sets its level and
 * makes the clip. PrepareInBackground may do this for the whole list on a worker, which first
 * tries a file kept by an earlier run; it has to come before the first Get to have any effect. Get
 * collects the worker's result, waiting for it if necessary, and makes whatever is still missing
 * itself. The worker fills a map of its own and does not touch the library's members.
 */
#include "content/sound_library.h"

#include "content/sound_version.h"
#include "engine/audio/audio_synth.h"
#include "engine/core/log.h"
#include "engine/io/kept_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <system_error>

using engine::AudioSynth;
using engine::Envelope;
using engine::ToneSettings;
using engine::Waveform;

namespace {

constexpr int kRate = SoundLibrary::kSampleRate;
constexpr float kTau = glm::two_pi<float>();

using Samples = std::vector<float>;

// Negative times give zero frames; a fraction of a frame is dropped.
size_t Frames(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kRate); }

// Glides from `from` to `to`; equal values hold the pitch. Noise recipes pass zero for both and
// choose a seed, which keeps the result repeatable.
Samples Tone(Waveform wave, float from, float to, float seconds, float amplitude, Envelope envelope,
             uint32_t seed = 1)
{
    ToneSettings t;
    t.wave = wave;
    t.frequency = from;
    t.endFrequency = to;
    t.seconds = seconds;
    t.amplitude = amplitude;
    t.envelope = envelope;
    t.seed = seed;
    return AudioSynth::Render(t, kRate);
}

// A plucked or struck envelope: a fast attack, then an exponential fall to silence.
Envelope Strike(float attack = 0.003f) { return {attack, 0.0f, 1.0f, 0.02f}; }

// The level halves every `halfLife` seconds, which must be above zero: with 0.04, the sound is
// down to an eighth after 0.12 seconds.
void ExpDecay(Samples& s, float halfLife)
{
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= std::exp2(-static_cast<float>(i) / (halfLife * static_cast<float>(kRate)));
}

// One-pole low pass whose cutoff moves linearly from `from` to `to` Hz over the sound: takes the fizz
// off noise and the edge off square and saw waves.
void LowPass(Samples& s, float from, float to)
{
    float y = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        // A single sample has no span to move across, so it uses the starting cutoff and avoids a
        // division by zero.
        float u = s.size() > 1 ? static_cast<float>(i) / static_cast<float>(s.size() - 1) : 0.0f;
        float cutoff = from + (to - from) * u;
        // For a positive cutoff this lies between 0 and 1, so y moves part of the way towards each
        // input and cannot overshoot it. A higher cutoff follows the input more closely.
        float a = 1.0f - std::exp(-kTau * cutoff / static_cast<float>(kRate));
        y += a * (s[i] - y);
        s[i] = y;
    }
}

// Adds `add` at `at` seconds, growing `into`; no clamping, the final level is set by Finish.
void Mix(Samples& into, const Samples& add, float gain = 1.0f, float at = 0.0f)
{
    size_t offset = Frames(at);
    // New space is filled with silence and the buffer never shrinks, so recipes can begin with an
    // empty buffer or add a layer that outlasts the first.
    if (into.size() < offset + add.size()) into.resize(offset + add.size(), 0.0f);
    for (size_t i = 0; i < add.size(); ++i) into[offset + i] += add[i] * gain;
}

// A sawtooth voice whose pitch glides and wavers (vibrato), for the bosses' shouts.
Samples Voice(float from, float to, float seconds, float vibratoHz, float vibratoDepth, Envelope envelope)
{
    Samples out(Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float u = t / seconds;
        float f = from + (to - from) * u + vibratoDepth * std::sin(kTau * vibratoHz * t);
        // Summing the pitch step by step keeps the wave continuous while the pitch moves;
        // computing phase as f * t would make it jump with the vibrato. The double holds precision
        // as the sum grows.
        phase += f / kRate;
        float p = static_cast<float>(phase - std::floor(phase));
        // Two saws a little apart in pitch make the voice thicker.
        float p2 = static_cast<float>(phase * 1.006 - std::floor(phase * 1.006));
        // The two saws together can reach 1.6 before the envelope; Finish brings the level down.
        out[i] =
            ((2.0f * p - 1.0f) + 0.6f * (2.0f * p2 - 1.0f)) * AudioSynth::EnvelopeAt(envelope, t, seconds);
    }
    return out;
}

// Scales to `peak`, with short fades at both ends so the sound starts and stops without a click.
engine::AudioClipPtr Finish(const char* name, Samples s, float peak)
{
    // Limiting the fades to the clip's length keeps the loops inside very short sounds.
    const size_t fadeIn = std::min(s.size(), Frames(0.002f)), fadeOut = std::min(s.size(), Frames(0.008f));
    for (size_t i = 0; i < fadeIn; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    // Measured after the fades, so the loudest remaining sample lands exactly on `peak`.
    // Amplitudes inside a recipe therefore only set the balance between its layers. Silence is
    // left alone, as there is nothing to divide by.
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top > 0.0f)
        for (float& v : s) v *= peak / top;
    return engine::AudioClip::FromFloat(name, s, 1, kRate);
}

// --- the recipes

Samples Pop()
{
    // The pitch climbs an octave while a quieter triangle wave does the same an octave higher.
    Samples s = Tone(Waveform::Sine, 520.0f, 1040.0f, 0.12f, 1.0f, {0.003f, 0.05f, 0.4f, 0.05f});
    Mix(s, Tone(Waveform::Triangle, 1040.0f, 2080.0f, 0.08f, 0.25f, Strike()));
    return s;
}

Samples Thump()
{
    Samples s = Tone(Waveform::Sine, 240.0f, 90.0f, 0.16f, 1.0f, Strike());
    // The 0.16 second tone spans four half-lives, so it has dropped to a sixteenth when its
    // envelope closes.
    ExpDecay(s, 0.04f);
    Samples tick = Tone(Waveform::Noise, 0.0f, 0.0f, 0.03f, 0.5f, Strike(0.001f), 7);
    LowPass(tick, 3000.0f, 1500.0f);
    Mix(s, tick, 0.6f);
    return s;
}

// `pitch` moves only the ring and `seed` changes only the swish, which is how one recipe yields
// three distinct hits.
Samples SwordHit(float pitch, uint32_t seed)
{
    // The swish of the blade, then the ring of metal on metal.
    Samples s = Tone(Waveform::Noise, 0.0f, 0.0f, 0.14f, 1.0f, {0.03f, 0.0f, 1.0f, 0.08f}, seed);
    LowPass(s, 900.0f, 3500.0f);
    Samples ring;
    // The partials stand at about 1.58 and 2.2 times the lowest, not at whole multiples, which
    // makes the ring metallic instead of a clear note.
    for (auto [f, g] : {std::pair{2350.0f, 1.0f}, {3710.0f, 0.55f}, {5170.0f, 0.3f}}) {
        Samples partial = Tone(Waveform::Sine, f * pitch, f * pitch * 0.995f, 0.22f, g, Strike(0.001f));
        ExpDecay(partial, 0.045f);
        Mix(ring, partial);
    }
    // The ring enters 0.06 seconds into the 0.14 second swish and outlasts it, so Mix lengthens
    // the sound to about 0.28 seconds.
    Mix(s, ring, 0.35f, 0.06f);
    return s;
}

Samples Bell(float base)
{
    Samples s;
    for (auto [ratio, g] : {std::pair{1.0f, 1.0f}, {2.0f, 0.35f}, {3.01f, 0.12f}}) {
        Samples partial = Tone(Waveform::Sine, base * ratio, base * ratio, 0.4f, g, Strike(0.002f));
        // Higher partials die sooner, as in a real bell: half-lives are 0.12 seconds for ratio 1,
        // 0.075 for ratio 2 and about 0.06 for 3.01.
        ExpDecay(partial, 0.09f / ratio + 0.03f);
        Mix(s, partial);
    }
    return s;
}

Samples Splat()
{
    Samples s = Tone(Waveform::Square, 300.0f, 70.0f, 0.26f, 0.6f, {0.002f, 0.08f, 0.5f, 0.12f});
    LowPass(s, 1400.0f, 300.0f);
    Samples squish = Tone(Waveform::Noise, 0.0f, 0.0f, 0.18f, 1.0f, {0.005f, 0.05f, 0.4f, 0.1f}, 11);
    LowPass(squish, 2500.0f, 600.0f);
    Mix(s, squish, 0.7f);
    return s;
}

Samples DoorRumble()
{
    Samples s = Tone(Waveform::Noise, 0.0f, 0.0f, 1.1f, 1.0f, {0.12f, 0.3f, 0.6f, 0.4f}, 23);
    LowPass(s, 380.0f, 220.0f);
    // A second identical pass doubles the steepness of the filter, leaving mostly the low rumble.
    LowPass(s, 380.0f, 220.0f);
    Mix(s, Tone(Waveform::Sine, 62.0f, 48.0f, 1.0f, 0.5f, {0.15f, 0.2f, 0.7f, 0.4f}));
    // The closing thud starts at 0.8 and lasts 0.3 seconds, so it ends together with the 1.1
    // second rumble.
    Samples thud = Tone(Waveform::Sine, 110.0f, 40.0f, 0.3f, 1.2f, Strike());
    ExpDecay(thud, 0.07f);
    Mix(s, thud, 1.0f, 0.8f);
    return s;
}

Samples Firework()
{
    Samples s = Tone(Waveform::Sine, 650.0f, 1500.0f, 0.45f, 0.18f, {0.05f, 0.0f, 1.0f, 0.08f});
    Samples bang = Tone(Waveform::Noise, 0.0f, 0.0f, 0.7f, 1.0f, Strike(0.002f), 31);
    LowPass(bang, 2200.0f, 250.0f);
    ExpDecay(bang, 0.12f);
    // The bang, and the boom below, start at 0.45 seconds, just as the rising whistle ends.
    Mix(s, bang, 1.0f, 0.45f);
    Samples boom = Tone(Waveform::Sine, 90.0f, 38.0f, 0.5f, 0.8f, Strike());
    ExpDecay(boom, 0.1f);
    Mix(s, boom, 1.0f, 0.45f);
    // Crackles trailing the bang, at fixed moments so the sound is the same every run.
    uint32_t state = 0x2545F491u;
    for (int i = 0; i < 14; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a fraction from 0 up to 1, which places the
        // crackle between 0.62 and 1.37 seconds.
        float at = 0.62f + 0.75f * static_cast<float>(state >> 8) / 16777216.0f;
        Samples crack = Tone(Waveform::Noise, 0.0f, 0.0f, 0.012f, 1.0f, Strike(0.0005f), state | 1u);
        LowPass(crack, 5000.0f, 3000.0f);
        // The gain falls with the index, from 0.25 to 0.12 at the last one, not with time: the
        // moments are unsorted, so a later crackle can be louder than an earlier one.
        Mix(s, crack, 0.25f * (1.0f - 0.04f * static_cast<float>(i)), at);
    }
    return s;
}

Samples Coins()
{
    Samples s;
    // The second, higher ping starts while the first still sounds. Each carries an overtone an
    // octave up that fades more than twice as fast, leaving a purer tail.
    for (auto [f, at] : {std::pair{1976.0f, 0.0f}, {2637.0f, 0.075f}}) {
        Samples ping = Tone(Waveform::Sine, f, f, 0.34f, 1.0f, Strike(0.001f));
        ExpDecay(ping, 0.07f);
        Samples over = Tone(Waveform::Sine, f * 2.0f, f * 2.0f, 0.2f, 0.25f, Strike(0.001f));
        ExpDecay(over, 0.03f);
        Mix(ping, over);
        Mix(s, ping, 1.0f, at);
    }
    return s;
}

Samples Growl(float from, float to, float seconds, float vibratoHz, float cutoff)
{
    // The vibrato depth is 4% of the starting pitch, so a voice starting at 105 Hz wavers by 4.2
    // Hz either way and higher voices waver in proportion.
    Samples s = Voice(from, to, seconds, vibratoHz, from * 0.04f, {0.05f, 0.15f, 0.75f, 0.3f});
    // Both passes close as the sound goes on: a cutoff of 900 sweeps from 900 to 540 Hz here, then
    // from 1350 to 900 Hz.
    LowPass(s, cutoff, cutoff * 0.6f);
    LowPass(s, cutoff * 1.5f, cutoff);
    Samples breath = Tone(Waveform::Noise, 0.0f, 0.0f, seconds, 0.2f, {0.05f, 0.1f, 0.6f, 0.3f}, 41);
    LowPass(breath, 1200.0f, 800.0f);
    Mix(s, breath);
    return s;
}

Samples PowerUp()
{
    Samples s;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        float f = notes[i];
        Samples n = Tone(Waveform::Triangle, f, f, 0.2f, 1.0f, {0.004f, 0.06f, 0.5f, 0.1f});
        Samples edge = Tone(Waveform::Square, f, f, 0.2f, 0.2f, {0.004f, 0.06f, 0.5f, 0.1f});
        LowPass(edge, 3000.0f, 2000.0f);
        Mix(n, edge);
        // Notes last 0.2 seconds but start 0.075 apart, so they overlap into a chord; the last one
        // ends at 0.425, under the shimmer that runs from 0.3 to 0.6.
        Mix(s, n, 1.0f, 0.075f * static_cast<float>(i));
    }
    Samples shimmer = Tone(Waveform::Sine, 2093.0f, 2200.0f, 0.3f, 0.25f, {0.02f, 0.0f, 1.0f, 0.25f});
    Mix(s, shimmer, 1.0f, 0.3f);
    return s;
}

Samples Bling()
{
    Samples s;
    for (auto [f, at] : {std::pair{1318.5f, 0.0f}, {1975.5f, 0.06f}}) {
        Samples n = Tone(Waveform::Sine, f, f, 0.32f, 1.0f, Strike(0.002f));
        ExpDecay(n, 0.08f);
        Mix(s, n, 1.0f, at);
    }
    return s;
}

Samples Poof()
{
    Samples s = Tone(Waveform::Noise, 0.0f, 0.0f, 0.2f, 1.0f, {0.004f, 0.05f, 0.5f, 0.12f}, 53);
    // The closing filter makes the puff of noise duller as it fades, while the sine below it falls
    // in pitch.
    LowPass(s, 1800.0f, 300.0f);
    Mix(s, Tone(Waveform::Sine, 320.0f, 110.0f, 0.18f, 0.5f, Strike()));
    return s;
}

Samples Click()
{
    Samples s = Tone(Waveform::Sine, 1250.0f, 900.0f, 0.04f, 1.0f, Strike(0.0008f));
    ExpDecay(s, 0.008f);
    return s;
}

Samples WoodTick()
{
    Samples s = Tone(Waveform::Sine, 1850.0f, 1500.0f, 0.045f, 1.0f, Strike(0.0005f));
    ExpDecay(s, 0.007f);
    Samples body = Tone(Waveform::Triangle, 920.0f, 860.0f, 0.045f, 0.4f, Strike(0.0005f));
    ExpDecay(body, 0.01f);
    Mix(s, body);
    return s;
}

Samples Fanfare()
{
    Samples s;
    const std::pair<float, float> notes[] = {
        {523.25f, 0.0f}, {659.25f, 0.1f}, {783.99f, 0.2f}, {1046.5f, 0.3f}};
    for (auto [f, at] : notes) {
        // The first three notes are short and the last is held. The comparison works because the
        // last start time is the same 0.3f literal.
        float len = at < 0.3f ? 0.16f : 0.55f;
        Samples n = Tone(Waveform::Triangle, f, f, len, 1.0f, {0.005f, 0.05f, 0.7f, 0.12f});
        Mix(n, Tone(Waveform::Sine, f * 2.0f, f * 2.0f, len, 0.2f, {0.005f, 0.05f, 0.7f, 0.12f}));
        Mix(s, n, 1.0f, at);
    }
    return s;
}

struct Recipe
{
    const char* name;
    // May run on the worker thread as well as in Get, so a recipe must not use shared mutable
    // state.
    std::function<Samples()> make;
    float peak; // level: gentle for frequent sounds, fuller for rare events
};

// The order here is also the order of Names() and of the clips in the kept file, so a reordered
// list makes ClipsFromKept reject an older file.
const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes = {
        {SoundLibrary::kSoldierAdded, Pop, 0.55f},
        {SoundLibrary::kSoldierStop, Thump, 0.6f},
        {SoundLibrary::kSwordAttack0, [] { return SwordHit(1.0f, 3); }, 0.5f},
        {SoundLibrary::kSwordAttack1, [] { return SwordHit(1.12f, 5); }, 0.5f},
        {SoundLibrary::kSwordAttack2, [] { return SwordHit(0.9f, 9); }, 0.5f},
        {SoundLibrary::kTowerBonus, [] { return Bell(880.0f); }, 0.6f},
        {SoundLibrary::kJjabu, Splat, 0.6f},
        {SoundLibrary::kDoor, DoorRumble, 0.75f},
        {SoundLibrary::kFirework, Firework, 0.8f},
        {SoundLibrary::kMoney, Coins, 0.55f},
        {SoundLibrary::kBoss, [] { return Growl(105.0f, 78.0f, 0.85f, 6.0f, 900.0f); }, 0.75f},
        {SoundLibrary::kBossGirl, [] { return Growl(330.0f, 245.0f, 0.65f, 7.0f, 2400.0f); }, 0.7f},
        {SoundLibrary::kPowerUp, PowerUp, 0.6f},
        {SoundLibrary::kCheckPick, Bling, 0.55f},
        {SoundLibrary::kDie, Poof, 0.55f},
        {SoundLibrary::kClick, Click, 0.45f},
        {SoundLibrary::kRouletteTick, WoodTick, 0.45f},
        {SoundLibrary::kUnlockedItem, Fanfare, 0.6f},
    };
    return recipes;
}

// The clips as a start keeps them for the next: per recipe, in order, its name's length and bytes,
// its frame count and its 16-bit samples. Keyed by the version of the code that synthesises them.
uint64_t KeptSoundsKey() { return engine::KeptChecksum(SANDMARCH_SOUND_VERSION, engine::kKeptSeed); }

std::vector<uint8_t> KeptBytes(const std::vector<Recipe>& recipes,
                               const std::map<std::string, engine::AudioClipPtr, std::less<>>& clips)
{
    std::vector<uint8_t> out;
    for (const Recipe& r : recipes) {
        auto found = clips.find(r.name);
        // One missing clip gives an empty result, which the caller takes as a signal not to write,
        // so a partial set is never kept.
        if (found == clips.end() || !found->second) return {};
        const std::vector<int16_t>& data = found->second->data();
        const std::string_view name = r.name;
        engine::AppendLittleEndian32(out, static_cast<uint32_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        engine::AppendLittleEndian32(out, static_cast<uint32_t>(data.size()));
        // Samples are copied in the machine's own byte order and read back the same way; only the
        // lengths have a fixed order.
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        out.insert(out.end(), bytes, bytes + data.size() * sizeof(int16_t));
    }
    return out;
}

// The kept clips, or none at all when the bytes do not hold exactly the recipes' clips.
std::map<std::string, engine::AudioClipPtr, std::less<>> ClipsFromKept(const std::vector<Recipe>& recipes,
                                                                       const std::vector<uint8_t>& bytes)
{
    std::map<std::string, engine::AudioClipPtr, std::less<>> clips;
    size_t at = 0;
    auto u32 = [&](uint32_t& v) {
        // `at` moves forward only after a check like this one, so the subtraction cannot wrap
        // below zero.
        if (bytes.size() - at < 4) return false;
        v = engine::ReadLittleEndian32(bytes.data() + at);
        at += 4;
        return true;
    };
    for (const Recipe& r : recipes) {
        uint32_t nameSize = 0, frames = 0;
        const std::string_view name = r.name;
        // The order of the tests matters: the stored length must match the expected name and fit
        // the remaining bytes before any of them are compared.
        if (!u32(nameSize) || nameSize != name.size() || bytes.size() - at < nameSize ||
            std::string_view(reinterpret_cast<const char*>(bytes.data() + at), nameSize) != name)
            return {};
        at += nameSize;
        // Dividing the remaining bytes, rather than multiplying the stored count, avoids overflow
        // on a huge value. Ten bytes left hold five samples, so a count of 6 is refused.
        if (!u32(frames) || (bytes.size() - at) / sizeof(int16_t) < frames) return {};
        std::vector<int16_t> data(frames);
        std::memcpy(data.data(), bytes.data() + at, frames * sizeof(int16_t));
        at += frames * sizeof(int16_t);
        engine::AudioClipPtr clip = engine::AudioClip::FromInt16(r.name, data, 1, kRate);
        if (!clip) return {};
        clips.emplace(r.name, std::move(clip));
    }
    // Leftover bytes mean the file was written for a longer list.
    if (at != bytes.size()) return {};
    return clips;
}

} // namespace

SoundLibrary& SoundLibrary::Shared()
{
    // Never destroyed, so exit does not run the destructor of a pending future, which for
    // std::async would wait for the worker.
    static SoundLibrary* library = new SoundLibrary();
    return *library;
}

const std::vector<std::string>& SoundLibrary::Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : Recipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

// A subset of Names(): the die, click, roulette tick and unlocked item sounds are left out.
const std::vector<std::string>& SoundLibrary::SoundsManagerNames()
{
    static const std::vector<std::string> names = {
        kSoldierAdded, kSoldierStop, kSwordAttack0, kSwordAttack1, kSwordAttack2, kTowerBonus, kJjabu,
        kDoor,         kFirework,    kMoney,        kBoss,         kBossGirl,     kPowerUp,    kCheckPick};
    return names;
}

void SoundLibrary::PrepareInBackground()
{
    // Get sets this flag too, so a call that comes after the first Get starts no worker.
    if (started_) return;
    started_ = true;
    // The recipes use nothing shared: each clip is made from its own numbers (its noise has its own
    // seed). The worker gets its own copy of them, so a run that ends before it is done (a window that
    // could not open) never pulls the list away under it.
    // The clips are kept (engine/io/kept_file.h) and read back on later starts.
    const std::string folder = engine::KeptFolder();
    try {
        prepared_ =
            std::async(std::launch::async,
                       [recipes = Recipes(), kept = folder.empty() ? folder : folder + "/sounds.kept"] {
                           const uint64_t key = KeptSoundsKey();
                           // An empty path means there is no folder to keep files in; both reading
                           // and writing are then skipped. A file that is absent or fails the
                           // checks falls through to synthesis.
                           if (!kept.empty())
                               if (std::optional<std::vector<uint8_t>> bytes = engine::ReadKept(kept, key))
                                   if (Clips clips = ClipsFromKept(recipes, *bytes); !clips.empty())
                                       return clips;
                           Clips clips;
                           for (const Recipe& r : recipes)
                               clips.emplace(r.name, Finish(r.name, r.make(), r.peak));
                           // A folder that cannot be written only costs the synthesis next time.
                           if (!kept.empty())
                               if (std::vector<uint8_t> bytes = KeptBytes(recipes, clips); !bytes.empty())
                                   engine::WriteKept(kept, key, bytes);
                           return clips;
                       });
    } catch (const std::system_error&) {
        // No thread to spare: Get makes each clip when it is asked for, as without this.
    }
}

engine::AudioClipPtr SoundLibrary::Get(std::string_view name)
{
    started_ = true;
    // get() blocks until the worker is done and leaves the future invalid, so this happens once.
    // From then on the clips are found in clips_.
    if (prepared_.valid()) clips_.merge(prepared_.get());
    auto found = clips_.find(name);
    if (found != clips_.end()) return found->second;
    // Reached when no worker ran or the name is unknown. A clip made here is stored, so later
    // calls share it.
    for (const Recipe& r : Recipes())
        if (name == r.name) {
            engine::AudioClipPtr clip = Finish(r.name, r.make(), r.peak);
            clips_.emplace(r.name, clip);
            return clip;
        }
    // Unknown names are not remembered: each request logs again and returns null, which callers
    // have to expect.
    engine::Log::Error(engine::LogChannel::Content, "no sound named '" + std::string(name) + "'");
    return nullptr;
}

std::vector<engine::AudioClipPtr> SoundLibrary::SwordAttacks()
{
    return {Get(kSwordAttack0), Get(kSwordAttack1), Get(kSwordAttack2)};
}
