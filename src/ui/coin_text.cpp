/*
 * Reads coin amounts from text and multiplies them, working in 64 bits so that a result outside
 * int is noticed before it is narrowed.
 */
#include "ui/coin_text.h"

#include <cstdint>
#include <limits>

namespace Brackwater {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
} // namespace

std::optional<int> ParseCoinAmount(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value itself cannot overflow on a long text. The extra 1
        // lets "-2147483648" through; without the minus, the range check below turns that number
        // away.
        if (value > int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

int MultiplyCoins(int amount, int factor)
{
    // Both operands are widened first; an int product would overflow before the limits could be
    // tested.
    int64_t product = int64_t{amount} * int64_t{factor};
    if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

} // namespace Brackwater
