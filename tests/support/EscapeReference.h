// The escape decoder written plainly, byte by byte, to check the fast one against (tests and fuzz
// targets alike). An escape is `esc` and two hexadecimal digits of either case, worth anything but
// 0; every other byte, a lone escape byte included, stays as it is.
#pragma once

#include <cstddef>
#include <string>

namespace reference {

inline int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte that the escape at s[i] spells, or -1 when s[i] starts no valid escape.
inline int EscapeAt(const std::string& s, size_t i, char esc) {
    if (s[i] != esc || i + 2 >= s.size()) return -1;
    const int high = HexDigit(static_cast<unsigned char>(s[i + 1]));
    const int low = HexDigit(static_cast<unsigned char>(s[i + 2]));
    return high >= 0 && low >= 0 && high * 16 + low != 0 ? high * 16 + low : -1;
}

// The decoded text.
inline std::string DecodeEscapes(const std::string& s, char esc) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (const int value = EscapeAt(s, i, esc); value >= 0) {
            out += static_cast<char>(value);
            i += 3;
            continue;
        }
        out += s[i++];
    }
    return out;
}

// A whole Quoted-printable text: the escapes as above, and a soft line break ("=", perhaps blanks,
// then LF or CR LF; or "=" as the last byte) dropped.
inline std::string DecodeQuotedPrintableText(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (const int value = EscapeAt(s, i, '='); value >= 0) {
            out += static_cast<char>(value);
            i += 3;
            continue;
        }
        if (s[i] == '=') {
            if (i + 1 == s.size()) break;
            size_t j = i + 1;
            while (j < s.size() && (s[j] == ' ' || s[j] == '\t'))
                ++j;
            if (s.compare(j, 1, "\n") == 0) {
                i = j + 1;
                continue;
            }
            if (s.compare(j, 2, "\r\n") == 0) {
                i = j + 2;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

} // namespace reference
