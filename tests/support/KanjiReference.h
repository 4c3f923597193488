// jis2sjis and euc2sjis written plainly, pair by pair and unit by unit, to check the fast ones
// against (tests and fuzz targets alike), and the forms that keep what they cannot convert.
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

// Keeping what cannot be converted: a kanji-out closes a run anywhere in it; at anything that is not
// a valid pair the run ends and the byte is taken again outside a run. Zero bytes are plain bytes.
inline std::string JisKeeping(const std::string& s) {
    std::string out;
    const size_t n = s.size();
    auto at = [&](size_t k) { return k < n ? static_cast<unsigned char>(s[k]) : 0x100u; };
    auto escape = [&](size_t k, unsigned second, unsigned third1, unsigned third2) {
        return at(k) == 0x1B && at(k + 1) == second && (at(k + 2) == third1 || at(k + 2) == third2);
    };
    bool bRun = false;
    for (size_t i = 0; i < n;) {
        if (!bRun) {
            if (escape(i, '$', '@', 'B')) {
                bRun = true;
                i += 3;
            } else {
                out += s[i++];
            }
            continue;
        }
        if (escape(i, '(', 'J', 'B')) {
            bRun = false;
            i += 3;
            continue;
        }
        const unsigned sjis = i + 1 < n ? tolva::JisToSjis(at(i) << 8 | at(i + 1)) : 0;
        if (!sjis) {
            bRun = false;
            continue;
        }
        out += static_cast<char>(sjis >> 8);
        out += static_cast<char>(sjis & 0xFF);
        i += 2;
    }
    return out;
}

// Keeping what cannot be converted: such a unit keeps its first byte and the next unit starts at
// its second; 0x8F and two bytes in 0xA1-0xFE (JIS X 0212) stay as they are.
inline std::string EucKeeping(const std::string& s) {
    std::string out;
    const size_t n = s.size();
    auto at = [&](size_t k) { return k < n ? static_cast<unsigned char>(s[k]) : 0u; };
    auto euc = [](unsigned c) { return c >= 0xA1 && c <= 0xFE; };
    for (size_t i = 0; i < n;) {
        const unsigned c = at(i), d = at(i + 1);
        if (c == 0x8F && i + 2 < n && euc(d) && euc(at(i + 2))) {
            out += s.substr(i, 3);
            i += 3;
        } else if (c == 0x8E && i + 1 < n && d >= 0xA1 && d <= 0xDF) {
            out += static_cast<char>(d);
            i += 2;
        } else if (euc(c) && i + 1 < n && euc(d)) {
            const unsigned sjis = tolva::JisToSjis((c - 0x80u) << 8 | (d - 0x80u));
            out += static_cast<char>(sjis >> 8);
            out += static_cast<char>(sjis & 0xFF);
            i += 2;
        } else {
            out += s[i++];
        }
    }
    return out;
}

} // namespace reference
