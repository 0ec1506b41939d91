#include "engine/ui/utf8.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
            minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
            minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter); // stray continuation byte or invalid lead byte
            ++i;
            continue;
        }
        int taken = 0;
        while (taken < extra && i + 1 + static_cast<size_t>(taken) < n) {
            auto c = static_cast<unsigned char>(text[i + 1 + static_cast<size_t>(taken)]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
            ++taken;
        }
        if (taken < extra) {
            // Truncated sequence: replace what was read and resume at the byte that broke it.
            out.push_back(kReplacementCharacter);
            i += 1 + static_cast<size_t>(taken);
            continue;
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
        out.push_back(cp);
        i += 1 + static_cast<size_t>(extra);
    }
    return out;
}

} // namespace engine
