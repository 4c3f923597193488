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

// The decoded text.
inline std::string DecodeEscapes(const std::string& s, char esc) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == esc && i + 2 < s.size()) {
            const int high = HexDigit(static_cast<unsigned char>(s[i + 1]));
            const int low = HexDigit(static_cast<unsigned char>(s[i + 2]));
            if (high >= 0 && low >= 0 && high * 16 + low != 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

} // namespace reference
