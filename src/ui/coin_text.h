#pragma once
// Coin amounts as the screens write them ("+120", "-5", "600"): an optional sign and decimal digits,
// with surrounding spaces allowed.
#include <optional>
#include <string_view>

namespace Brackwater {

// None when the text is not such a number or does not fit in 32 bits.
std::optional<int> ParseCoinAmount(std::string_view text);
// `amount` × `factor`, held at the 32-bit limits instead of wrapping.
int MultiplyCoins(int amount, int factor);

} // namespace Brackwater
