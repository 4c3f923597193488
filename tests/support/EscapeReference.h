// The escape decoder written plainly, byte by byte, to check the fast one against (tests and fuzz
// targets alike). An escape is `esc` and two hexadecimal digits; an invalid high digit counts as 0,
// and an escape with an invalid low digit, cut by the end or worth 0 ends the text.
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

// The decoded text; a zero byte ends the text.
inline std::string DecodeEscapes(const std::string& in, char esc) {
    std::string out;
    const std::string s = in.c_str();
    for (size_t i = 0; i < s.size();) {
        if (s[i] != esc) {
            out += s[i++];
            continue;
        }
        if (i + 2 >= s.size()) break;
        const int high = HexDigit(static_cast<unsigned char>(s[i + 1]));
        const int low = HexDigit(static_cast<unsigned char>(s[i + 2]));
        const int value = low < 0 ? 0 : (high < 0 ? 0 : high) * 16 + low;
        if (value == 0) break;
        out += static_cast<char>(value);
        i += 3;
    }
    return out;
}

} // namespace reference
