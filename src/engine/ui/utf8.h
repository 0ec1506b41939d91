#pragma once
// UTF-8 to code points for text layout. Malformed input never stops a caption from showing: each bad
// byte becomes U+FFFD, the way browsers and editors show it.
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);

} // namespace engine
