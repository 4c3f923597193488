// Writing and reading one UTF-8 character: shared by the decoders and the encoders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace utf8 {

// Writes the UTF-8 form of a code point (below 0x110000, no surrogate) and returns the end.
inline char* Put(char* out, uint32_t cp) noexcept {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | cp >> 6);
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | cp >> 12);
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | cp >> 18);
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

constexpr uint32_t kNotChar = 0xFFFFFFFF;

// What the bytes at p (n > 0 of them) hold: a character of `length` bytes (cp), the start of one
// that the end of the bytes cuts short (bTruncated, length 0), or `length` bytes that form no
// character (cp is kNotChar; the longest start of a sequence that could still have been valid, at
// least one byte).
struct Read {
    size_t length;
    uint32_t cp;
    bool bTruncated;
};

// Overlong forms, surrogates and code points past U+10FFFF are not characters.
inline Read Next(const unsigned char* p, size_t n) noexcept {
    const unsigned b = p[0];
    if (b < 0x80) return {1, b, false};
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
        return {1, kNotChar, false};
    }
    for (size_t k = 1; k <= need; ++k) {
        if (k >= n) return {0, 0, true};
        const unsigned c = p[k];
        if (c < (k == 1 ? lo : 0x80u) || c > (k == 1 ? hi : 0xBFu)) return {k, kNotChar, false};
        cp = cp << 6 | (c & 0x3Fu);
    }
    return {need + 1, cp, false};
}

} // namespace utf8
