// Reading one UTF-8 character: shared by the code page 932 encoders and the Unicode boundary.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kNotUtf8Char = 0xFFFFFFFF;

// The character that the n > 0 bytes at s start (cp) and its length; or, for bytes that start
// none, kNotUtf8Char and the length of the longest start of a sequence that could still have been
// valid (at least one byte). Overlong forms, surrogates and code points past U+10FFFF are not
// characters.
struct CUtf8Char {
    uint32_t cp;
    size_t length;
};

inline CUtf8Char ReadUtf8Char(const unsigned char* s, size_t n) noexcept {
    const unsigned b = s[0];
    if (b < 0x80) return {b, 1};
    // How many continuation bytes the lead byte announces, and the range the first of them must
    // lie in.
    size_t need;
    unsigned lo = 0x80, hi = 0xBF;
    uint32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return {kNotUtf8Char, 1}; // a stray continuation byte, or a byte that never starts one
    }
    for (size_t k = 1; k <= need; ++k) {
        if (k >= n || s[k] < (k == 1 ? lo : 0x80u) || s[k] > (k == 1 ? hi : 0xBFu)) return {kNotUtf8Char, k};
        cp = cp << 6 | (s[k] & 0x3Fu);
    }
    return {cp, need + 1};
}
