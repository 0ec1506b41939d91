/*
 * Checks a slider in two ways: directly through its value setters, and through a pointer dragged
 * along a laid-out track. The first test runs one slider through a table of limits and inputs and
 * then counts its change events. The second builds a bar with a fill area and a fill, and reads
 * the value and the fill's rectangle after the frames that update them.
 */
#include "ui_fixture.h"

#include "engine/ui/slider.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::UiFixture;

TEST(Slider, ValueStaysInsideItsLimits)
{
    UiFixture f;
    auto& go = f.MakeCanvas().transform();
    auto& slider = f.scene.CreateGameObject("Progress Bar", &go).AddComponent<Slider>();
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    struct Case
    {
        float min, max;
        bool whole;
        float set, expected;
    };
    // The odd rows: 5..5 is an empty range, so 9 becomes 5 and the normalized value must still lie
    // in 0..1; NAN falls to the minimum; 0.2..0.8 holds no whole number, so 0.5 stays unrounded
    // instead of leaving the limits.
    const Case cases[] = {
        {0, 1, false, 0.4f, 0.4f}, {0, 1, false, 1.7f, 1.0f}, {0, 1, false, -3.0f, 0.0f},
        {0, 10, true, 3.4f, 3.0f}, {0, 10, true, 3.6f, 4.0f}, {0, 10, true, 12.0f, 10.0f},
        {5, 5, false, 9.0f, 5.0f}, {0, 1, false, NAN, 0.0f},  {0.2f, 0.8f, true, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // The limits and the rounding are set before SetValue, so the new value is judged by this
        // row and not by the one before.
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_GE(slider.normalizedValue(), 0.0f);
        EXPECT_LE(slider.normalizedValue(), 1.0f);
    }

    slider.minValue = 0;
    slider.maxValue = 1;
    slider.wholeNumbers = false;
    slider.SetValue(0.5f);
    changes.clear();
    slider.SetValue(0.5f);
    slider.SetValue(7.0f);
    slider.SetValue(8.0f); // clamps to the same 1
    slider.SetValueWithoutNotify(0.25f);
    ASSERT_EQ(changes.size(), 1u) << "only real changes are reported";
    EXPECT_FLOAT_EQ(changes[0], 1.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    slider.maxValue = 0.1f; // shrinking the range clamps what is read
    EXPECT_FLOAT_EQ(slider.value(), 0.1f);
}

TEST(Slider, DraggingSetsTheValueAndTheFillFollows)
{
    UiFixture f;
    auto& canvas = f.MakeCanvas();
    auto& bar = f.MakeRect(canvas, "Volume", {0, 0}, {800, 60});
    bar.AddComponent<Image>();
    auto& slider = bar.AddComponent<Slider>();
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    auto& fillArea = f.scene.CreateGameObject("Fill Area", &bar.transform());
    fillArea.AddComponent<RectTransform>().Stretch();
    auto& fill = f.scene.CreateGameObject("Fill", &fillArea.transform());
    auto& fillRect = fill.AddComponent<RectTransform>();
    fillRect.Stretch();
    slider.fillRect = Ref<RectTransform>(fillRect);
    int changes = 0;
    slider.onValueChanged.AddListener([&](float) { ++changes; });

    // The track spans x = 140 .. 940 on this 1080×1920 window.
    f.Press({340, 960});
    // (340 - 140) / 800 is 0.25 of the track, and 0.25 of 100 gives 25; x = 740 gives 75 the same
    // way.
    EXPECT_FLOAT_EQ(slider.value(), 25.0f);
    f.Move({740, 990});
    EXPECT_FLOAT_EQ(slider.value(), 75.0f);
    f.Move({2000, 960});
    EXPECT_FLOAT_EQ(slider.value(), 100.0f) << "dragged past the end";
    f.Release();
    EXPECT_EQ(changes, 3);
    EXPECT_NEAR(fillRect.worldRect().max.x, 940.0f, 1e-3f);

    slider.SetValue(50);
    f.Frames(1);
    EXPECT_NEAR(fillRect.worldRect().min.x, 140.0f, 1e-3f);
    EXPECT_NEAR(fillRect.worldRect().max.x, 540.0f, 1e-3f);

    slider.interactable = false; // a progress bar the player cannot drag
    // x = 140 is the start of the track and would set 0 if the slider still took input.
    f.Tap({140, 960});
    EXPECT_FLOAT_EQ(slider.value(), 50.0f);
}
