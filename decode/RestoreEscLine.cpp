// Counts the pairs first, grows the string once, then fills it from the back: one pass over the
// bytes, in place, and no scratch copy of the line.
#include "RestoreEscLine.h"

#include <cstring>

namespace {

inline bool IsPair(char first, char second) noexcept {
    return (first == '$' || first == '(') && second == 'B';
}

} // namespace

size_t RestoreEscLength(std::string_view line) noexcept {
    size_t count = line.size();
    // Every pair ends in "B": look only where a "B" is.
    const char* p = line.data();
    const char* const end = p + line.size();
    if (line.size() < 2) return count;
    ++p;
    while (p < end) {
        const void* hit = std::memchr(p, 'B', static_cast<size_t>(end - p));
        if (!hit) break;
        p = static_cast<const char*>(hit);
        if (IsPair(p[-1], 'B')) ++count;
        ++p;
    }
    return count;
}

void RestoreEscLine(std::string& line) {
    const size_t n = line.size();
    const size_t restored = RestoreEscLength(line);
    if (restored == n) return;
    line.resize(restored);
    char* const s = line.data();
    // From the back: the write position stays at or ahead of the read position.
    size_t w = restored;
    char next = 0; // the byte after the one being moved, as it was
    for (size_t r = n; r-- > 0;) {
        const char c = s[r];
        s[--w] = c;
        if (r + 1 < n && IsPair(c, next)) s[--w] = '\x1b';
        next = c;
    }
}
