/*
 * Checks the game's sound effects as raw 16-bit samples, without playing them. Clips are fetched
 * by name from the shared library, then measured for length, channel count, peak level and the
 * level at both ends. Further tests compare the sword clips with one another, ask for the same
 * clip twice, and ask for a name that has no sound. The error counter in Log is shared state, so
 * the test that reads it resets it first.
 */
#include "content/sound_library.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

// Every source of SoundsManager, as the component names them.
const std::vector<std::string> kSoundsManagerSources = {
    "soldierAddedSound", "soldierStopSound", "swordAttackSound0", "swordAttackSound1", "swordAttackSound2",
    "towerBonusSound",   "jjabuSound",       "doorSound",         "fireworkSound",     "moneySound",
    "bossSound",         "bossGirlSound",    "powerUpSound",      "checkPickSound"};

// Scales a sample to about -1..1, so the limits below read as fractions of full scale: 0.3 is a
// raw value near 9830, 0.02 one near 655.
float Level(int16_t s) { return static_cast<float>(s) / 32767.0f; }

} // namespace

TEST(SoundLibrary, EverySoundIsShortCleanAndAudible)
{
    std::vector<std::string> names = kSoundsManagerSources;
    names.insert(names.end(), {"dieSound", "clickSound", "rouletteTickSound", "unlockedItemSound"});
    // Vector equality also compares the order, so reordering either list fails here even when the
    // names are the same.
    EXPECT_EQ(SoundLibrary::SoundsManagerNames(), kSoundsManagerSources);
    for (const std::string& name : names) {
        AudioClipPtr clip = SoundLibrary::Shared().Get(name);
        // An assertion rather than an expectation, because the lines below dereference the clip; a
        // missing sound ends the test and later names go unchecked.
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_GT(clip->length(), 0.02) << name;
        EXPECT_LT(clip->length(), 2.0) << name;
        const std::vector<int16_t>& data = clip->data();
        int peak = 0;
        int pinned = 0; // samples at full scale: a clipped waveform has runs of them
        for (int16_t s : data) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            if (std::abs(static_cast<int>(s)) >= 32700) ++pinned;
        }
        EXPECT_LE(Level(static_cast<int16_t>(peak)), 1.0f) << name;
        EXPECT_EQ(pinned, 0) << name << " touches full scale";
        EXPECT_GT(Level(static_cast<int16_t>(peak)), 0.3f) << name << " is barely audible";
        // Soft edges: no click when the sound starts or stops.
        EXPECT_LT(std::abs(Level(data.front())), 0.02f) << name;
        EXPECT_LT(std::abs(Level(data.back())), 0.02f) << name;
    }
}

TEST(SoundLibrary, SwordHitsAreThreeDifferentSoundsAndClipsAreShared)
{
    std::vector<AudioClipPtr> swords = SoundLibrary::Shared().SwordAttacks();
    ASSERT_EQ(swords.size(), 3u);
    // Visits the pairs 0-1, 0-2 and 1-2 and compares the samples, since two separate clip objects
    // could still hold the same sound.
    for (size_t a = 0; a < swords.size(); ++a)
        for (size_t b = a + 1; b < swords.size(); ++b) EXPECT_NE(swords[a]->data(), swords[b]->data());
    // Compares the pointers, so a second Get that built an equal but new clip would fail.
    EXPECT_EQ(SoundLibrary::Shared().Get(SoundLibrary::kDoor),
              SoundLibrary::Shared().Get(SoundLibrary::kDoor));
}

TEST(SoundLibrary, UnknownNamesAreReportedAndGiveNoClip)
{
    // Clears errors logged by earlier tests, so the count of 1 comes from the Get below alone.
    Log::ResetCounts();
    EXPECT_EQ(SoundLibrary::Shared().Get("trumpetSound"), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 1);
}
