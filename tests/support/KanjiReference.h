// jis2sjis and euc2sjis written plainly, pair by pair and unit by unit, to check the fast ones
// against (tests and fuzz targets alike).
#pragma once

#include "JisToSjis.h"

#include <cstddef>
#include <string>

namespace reference {

// Kanji-in (ESC $ @, ESC $ B) starts a run of JIS X 0208 pairs, kanji-out (ESC ( J, ESC ( B) ends
// it; a pair outside the grid or cut by the end ends the text.
inline std::string jis2sjis(const std::string& s) {
    std::string out;
    size_t i = 0;
    const size_t n = s.size();
    auto at = [&](size_t k) { return k < n ? static_cast<unsigned char>(s[k]) : 0u; };
    while (i < n) {
        if (at(i) == 0x1B && at(i + 1) == '$' && (at(i + 2) == '@' || at(i + 2) == 'B')) {
            i += 3;
            for (;;) {
                if (at(i) == 0 || at(i + 1) == 0) return out;
                const unsigned sjis = tolva::JisToSjis(at(i) << 8 | at(i + 1));
                if (!sjis) return out;
                out += static_cast<char>(sjis >> 8);
                out += static_cast<char>(sjis & 0xFF);
                i += 2;
                if (at(i) == 0x1B && at(i + 1) == '(' && (at(i + 2) == 'J' || at(i + 2) == 'B')) {
                    i += 3;
                    break;
                }
            }
            continue;
        }
        out += s[i++];
    }
    return out;
}

// Bytes below 0x8E, 0x8F, 0xA0 and 0xFF pass; 0x8E and a byte in 0xA1-0xDF is that half-width
// katakana byte; two bytes in 0xA1-0xFE are a JIS X 0208 code; any other unit ends the text.
inline std::string euc2sjis(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x8E || c == 0x8F || c == 0xA0 || c == 0xFF) {
            out += s[i++];
            continue;
        }
        if (i + 1 >= s.size()) break;
        const auto d = static_cast<unsigned char>(s[i + 1]);
        if (c == 0x8E) {
            if (d < 0xA1 || d > 0xDF) break;
            out += static_cast<char>(d);
        } else {
            if (c < 0xA1 || d < 0xA1 || d > 0xFE) break;
            const unsigned sjis = tolva::JisToSjis((c - 0x80u) << 8 | (d - 0x80u));
            if (sjis == 0) break;
            out += static_cast<char>(sjis >> 8);
            out += static_cast<char>(sjis & 0xFF);
        }
        i += 2;
    }
    return out;
}

} // namespace reference
