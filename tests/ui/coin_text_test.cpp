/*
 * Checks that coin texts parse only when the whole text is one number that fits an int, and that
 * multiplied offers saturate.
 */
#include "ui/coin_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using Brackwater::MultiplyCoins;
using Brackwater::ParseCoinAmount;

TEST(CoinText, ParsesASignedWholeNumber)
{
    struct Case
    {
        const char* text;
        std::optional<int> value;
    };
    // An empty value means the text must be rejected; the last four rows sit at or beyond the int
    // limits.
    const Case cases[] = {
        {"+120", 120},
        {"600", 600},
        {"-5", -5},
        {" +42 ", 42},
        {"0", 0},
        {"", {}},
        {"+", {}},
        {"12a", {}},
        {"1 2", {}},
        {"++1", {}},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", {}},
        {"99999999999999999999", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCoinAmount(c.text), c.value) << '"' << c.text << '"';
}

TEST(CoinText, MultipliedOffersStopAtTheLimits)
{
    EXPECT_EQ(MultiplyCoins(120, 5), 600);
    // The true product exceeds INT_MAX, so it must clamp, not wrap.
    EXPECT_EQ(MultiplyCoins(INT_MAX / 2, 5), INT_MAX);
    EXPECT_EQ(MultiplyCoins(INT_MIN / 2, 3), INT_MIN);
}
