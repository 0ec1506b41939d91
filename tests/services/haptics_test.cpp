/*
 * Checks the request record of the desktop haptics without a device: each call is noted with its
 * type, frame and whether it was played, and old entries give way once the limit is reached.
 */
#include "service_test_support.h"

#include "engine/services/internal/desktop_haptics.h"

#include <gtest/gtest.h>

TEST(Haptics, EveryRequestIsRecordedWithItsFrameWhetherOrNotADevicePlaysIt)
{
    servicetest::ServicesFixture f;
    engine::DesktopHaptics haptics(false);
    haptics.Initialize();
    f.Frames(2);
    haptics.Haptic(engine::HapticType::HeavyImpact);
    haptics.Vibrate();
    haptics.Haptic(engine::HapticType::SoftImpact);
    ASSERT_EQ(haptics.requests().size(), 3u);
    EXPECT_EQ(haptics.requests()[0].type, engine::HapticType::HeavyImpact);
    // No frame runs between the requests and this check, so the current frame count is still
    // theirs.
    EXPECT_EQ(haptics.requests()[0].frame, engine::Time::frameCount());
    EXPECT_TRUE(haptics.requests()[1].vibrate);
    EXPECT_FALSE(haptics.requests()[2].played) << "no controller in a headless run";
    haptics.Release();
}

TEST(Haptics, TheRecordKeepsTheNewestRequestsWithinItsLimit)
{
    engine::DesktopHaptics haptics(false);
    for (size_t i = 0; i < engine::HapticService::kRecordLimit + 10; ++i)
        haptics.Haptic(engine::HapticType::Selection);
    haptics.Haptic(engine::HapticType::Failure);
    EXPECT_EQ(haptics.requests().size(), engine::HapticService::kRecordLimit);
    EXPECT_EQ(haptics.requests().back().type, engine::HapticType::Failure);
    // The total keeps counting past the limit: kRecordLimit + 10 selections and one failure were
    // made, so the 11 oldest entries have left the record.
    EXPECT_EQ(haptics.requestCount(), engine::HapticService::kRecordLimit + 11);
}
