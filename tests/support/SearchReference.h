// The searches written plainly, to check the fast ones against (tests and fuzz targets alike).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace reference {

inline bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// One character: a lead byte takes the next byte along unless that is the terminator.
inline size_t CharLength(const char* s) {
    return IsLeadByte(static_cast<unsigned char>(s[0])) && s[1] != 0 ? 2 : 1;
}

// The slow reading of mbstrstr: every byte is a candidate start; compare character against character.
inline const char* mbstrstr(const char* text, const char* pattern) {
    for (const char* start = text;; ++start) {
        const char* t = start;
        const char* p = pattern;
        for (;;) {
            if (*p == 0) return start;
            if (*t == 0) break;
            const size_t lt = CharLength(t), lp = CharLength(p);
            if (lt != lp || t[0] != p[0] || (lt == 2 && t[1] != p[1])) break;
            t += lt;
            p += lp;
        }
        if (*start == 0) return nullptr;
    }
}

// bmstrstr written out as described: shift from the mismatch by the larger of m - j and the
// prepared table's entry. Only the table and length come from the prepared pattern; the bytes
// compared are those of `pattern`.
inline const char* bmstrstr(const std::string& prepared, const char* text, const char* pattern) {
    const long m = static_cast<long>(prepared.size());
    long skip[256];
    for (long& s : skip)
        s = m;
    for (long k = 0; k < m; ++k)
        skip[static_cast<unsigned char>(prepared[static_cast<size_t>(k)])] = m - 1 - k;
    const long n = static_cast<long>(std::strlen(text));
    long i = m - 1;
    if (m == 0 || i >= n) return nullptr;
    for (;;) {
        long j = m - 1;
        while (text[i] == pattern[j]) {
            if (j == 0) return text + i;
            --i;
            --j;
        }
        i += std::max(m - j, skip[static_cast<unsigned char>(text[i])]);
        if (i >= n) return nullptr;
    }
}

} // namespace reference
