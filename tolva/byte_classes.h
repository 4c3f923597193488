// The byte classes every routine of the library uses, as constant tables, and the character walk.
// The lead and trail classes are those of code page 932 whatever the locale: the library is for
// Japanese text.
#pragma once

#include <array>
#include <cstdint>

namespace tolva {

// Classes of the double-byte table.
enum : uint8_t {
    kLead = 0x01,
    kTrail = 0x02,
    kKanaPunct = 0x04, // half-width katakana punctuation
    kKana = 0x08,      // half-width katakana
};

// Classes of the single-byte table.
enum : uint8_t {
    kSpace = 0x01,
    kPunct = 0x02,
    kDigit = 0x04,
    kUpper = 0x08,
    kLower = 0x10,
    kControl = 0x20,
};

constexpr std::array<uint8_t, 256> make_mb_table() {
    std::array<uint8_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) {
        uint8_t v = 0;
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) v |= kLead;
        if ((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC)) v |= kTrail;
        if (c >= 0xA1 && c <= 0xA5) v |= kKanaPunct;
        if (c >= 0xA6 && c <= 0xDF) v |= kKana;
        t[c] = v;
    }
    return t;
}

constexpr std::array<uint8_t, 256> make_ctype_table() {
    std::array<uint8_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) {
        uint8_t v = 0;
        if ((c >= 0x09 && c <= 0x0D) || c == 0x20) v |= kSpace;
        if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
            (c >= 0x7B && c <= 0x7E))
            v |= kPunct;
        if (c >= 0x30 && c <= 0x39) v |= kDigit;
        if (c >= 0x41 && c <= 0x5A) v |= kUpper;
        if (c >= 0x61 && c <= 0x7A) v |= kLower;
        if (c <= 0x1F || c == 0x7F) v |= kControl;
        t[c] = v;
    }
    return t;
}

inline constexpr std::array<uint8_t, 256> mb_class = make_mb_table();
inline constexpr std::array<uint8_t, 256> ctype_class = make_ctype_table();

constexpr bool is_lead(unsigned char c) {
    return mb_class[c] & kLead;
}
constexpr bool is_trail(unsigned char c) {
    return mb_class[c] & kTrail;
}
constexpr bool is_kana_punct(unsigned char c) {
    return mb_class[c] & kKanaPunct;
}
constexpr bool is_kana(unsigned char c) {
    return mb_class[c] & kKana;
}
constexpr bool is_space(unsigned char c) {
    return ctype_class[c] & kSpace;
}
constexpr bool is_punct(unsigned char c) {
    return ctype_class[c] & kPunct;
}
constexpr bool is_digit(unsigned char c) {
    return ctype_class[c] & kDigit;
}
constexpr bool is_upper(unsigned char c) {
    return ctype_class[c] & kUpper;
}
constexpr bool is_lower(unsigned char c) {
    return ctype_class[c] & kLower;
}
constexpr bool is_alpha(unsigned char c) {
    return ctype_class[c] & (kUpper | kLower);
}
constexpr bool is_alnum(unsigned char c) {
    return ctype_class[c] & (kUpper | kLower | kDigit);
}
// The separators of the English word routines: white space and punctuation.
constexpr bool is_separator(unsigned char c) {
    return ctype_class[c] & (kSpace | kPunct);
}

// Length of the character at p (which is not the terminator): a lead byte takes the byte after it
// along unless that byte is the terminator, which ends the walk there.
constexpr int char_length(const unsigned char* p) {
    return is_lead(p[0]) && p[1] != 0 ? 2 : 1;
}

inline const unsigned char* bytes(const char* s) {
    return reinterpret_cast<const unsigned char*>(s);
}
inline unsigned char* bytes(char* s) {
    return reinterpret_cast<unsigned char*>(s);
}

} // namespace tolva
