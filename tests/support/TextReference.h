// Character boundaries and a search written plainly, walking each line from its start, to check
// the routines of doc/TextChars.h and doc/TextPattern.h against (tests and fuzz targets alike).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// The character starts of a code page 932 line, and its size: a lead byte takes the next byte
// along when there is one.
inline std::vector<size_t> Cp932Boundaries(std::string_view text) {
    std::vector<size_t> starts;
    size_t i = 0;
    while (i < text.size()) {
        starts.push_back(i);
        const auto c = static_cast<unsigned char>(text[i]);
        const bool bLead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        i += bLead && i + 1 < text.size() ? 2 : 1;
    }
    starts.push_back(text.size());
    return starts;
}

// The length of a well-formed UTF-8 sequence at i (by the table of the Unicode standard), 0 for none.
inline size_t Utf8Length(std::string_view text, size_t i) {
    auto at = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    auto in = [](unsigned c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
    const unsigned b0 = at(i), b1 = at(i + 1), b2 = at(i + 2), b3 = at(i + 3);
    if (b0 <= 0x7F && i < text.size()) return 1;
    if (in(b0, 0xC2, 0xDF) && in(b1, 0x80, 0xBF)) return 2;
    if (b0 == 0xE0 && in(b1, 0xA0, 0xBF) && in(b2, 0x80, 0xBF)) return 3;
    if ((in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF)) && in(b1, 0x80, 0xBF) && in(b2, 0x80, 0xBF)) return 3;
    if (b0 == 0xED && in(b1, 0x80, 0x9F) && in(b2, 0x80, 0xBF)) return 3;
    if (b0 == 0xF0 && in(b1, 0x90, 0xBF) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF)) return 4;
    if (in(b0, 0xF1, 0xF3) && in(b1, 0x80, 0xBF) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF)) return 4;
    if (b0 == 0xF4 && in(b1, 0x80, 0x8F) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF)) return 4;
    return 0;
}

// The character starts of a UTF-8 line, and its size: a byte that starts no sequence stands alone.
inline std::vector<size_t> Utf8Boundaries(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        const size_t n = Utf8Length(text, i);
        i += n != 0 ? n : 1;
    }
    starts.push_back(text.size());
    return starts;
}

// Every match of pattern in text that starts at one of the character starts, in order (a search
// that ignores case gives both folded).
inline std::vector<size_t> Matches(std::string_view text, std::string_view pattern,
                                   const std::vector<size_t>& starts) {
    std::vector<size_t> found;
    if (pattern.empty()) return found;
    for (size_t start : starts)
        if (start + pattern.size() <= text.size() && text.substr(start, pattern.size()) == pattern)
            found.push_back(start);
    return found;
}

} // namespace reference
