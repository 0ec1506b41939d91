/*
 * Evaluates curves at chosen times and compares them with values worked out by hand, for each
 * tangent mode and for times outside the keys, then checks how keys are ordered and refused.
 * Curves are plain values here, built in place and copied into the table of cases, so no scene or
 * clock is needed.
 */
#include "engine/core/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(AnimationCurve, EvaluatesLinearSmoothAndSteppedSegments)
{
    struct Case
    {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    AnimationCurve smooth({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    smooth.SetTangents(CurveTangents::Smooth);
    AnimationCurve stepped({{0.0f, 2.0f}, {1.0f, 5.0f}});
    stepped.SetTangents(CurveTangents::Constant);
    // Times outside the keys take the value of the nearest end, and a NaN time takes the first.
    // The slow start follows 3t² - 2t³: at 0.1 that is 0.03 - 0.002 = 0.028.
    const Case cases[] = {
        {"linear middle", AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f), 0.5f, 1.5f},
        {"linear before start", AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f), -4.0f, 1.0f},
        {"linear after end", AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f), 9.0f, 3.0f},
        {"ease in and out, symmetric", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.5f, 0.5f},
        {"ease in and out, slow start", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.1f, 0.028f},
        {"constant", AnimationCurve::Constant(0.0f, 1.0f, 4.0f), 0.3f, 4.0f},
        {"smooth peak at the key", smooth, 1.0f, 1.0f},
        {"smooth flat ends", smooth, 0.5f, 0.5f},
        {"stepped holds the left key", stepped, 0.99f, 2.0f},
        {"stepped reaches the right key", stepped, 1.0f, 5.0f},
        {"empty", AnimationCurve(), 0.5f, 0.0f},
        {"nan time", AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f), std::numeric_limits<float>::quiet_NaN(),
         1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, KeysStayInTimeOrderAndTimesAreUnique)
{
    AnimationCurve curve({{2.0f, 20.0f}, {0.0f, 0.0f}, {2.0f, 99.0f}});
    // Keys are sorted by time, and of the two at 2.0 the first given wins: 20 stays, 99 is
    // dropped.
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[1].value, 20.0f);
    // AddKey returns the index of the new key, here between the two others, or -1 when it refuses
    // a taken or non-finite time.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 50.0f), -1);
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::infinity(), 1.0f), -1);
    curve.SetTangents(CurveTangents::Linear);
    // Halfway between (1, 10) and (2, 20). The refused 50 would have given 35.
    EXPECT_NEAR(curve.Evaluate(1.5f), 15.0f, 1e-5f);
}
