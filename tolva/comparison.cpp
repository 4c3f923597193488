// Byte-wise comparisons: Shift_JIS text sorts by its byte codes, every lead byte after ASCII.
#include "tolva.h"
#include "byte_classes.h"

using namespace tolva;

namespace {

// A-Z read as a-z, inside double-byte characters too.
constexpr unsigned fold(unsigned char c) {
    return is_upper(c) ? c + 0x20u : c;
}

} // namespace

extern "C" int mbstrcmp(const char* a, const char* b) {
    const unsigned char* p = bytes(a);
    const unsigned char* q = bytes(b);
    while (*p == *q && *p != 0)
        ++p, ++q;
    // Bytes compare as unsigned, and a string that is a prefix of the other sorts first because
    // its terminator 0 is below any byte.
    return *p < *q ? -1 : *p > *q ? 1 : 0;
}

extern "C" int mbstricmp(const char* a, const char* b) {
    const unsigned char* p = bytes(a);
    const unsigned char* q = bytes(b);
    for (;; ++p, ++q) {
        const unsigned x = fold(*p), y = fold(*q);
        // The loop stops only where the folded bytes differ or both are 0, and gives their
        // difference: "abc" against "ABD" gives 0x63 - 0x64 = -1.
        if (x != y || x == 0) return static_cast<int>(x) - static_cast<int>(y);
    }
}

extern "C" int mbstrncmp(const char* a, const char* b, int count) {
    const unsigned char* p = bytes(a);
    const unsigned char* q = bytes(b);
    // Count bytes are compared, not characters, so the limit may fall between a lead and its trail
    // byte; a count of zero or less gives 0.
    for (int i = 0; i < count; ++i) {
        if (p[i] != q[i] || p[i] == 0) return static_cast<int>(p[i]) - static_cast<int>(q[i]);
    }
    return 0;
}

extern "C" int mbstrnicmp(const char* a, const char* b, int count) {
    const unsigned char* p = bytes(a);
    const unsigned char* q = bytes(b);
    for (int i = 0; i < count; ++i) {
        // The same stopping rule as mbstricmp, limited to count bytes.
        const unsigned x = fold(p[i]), y = fold(q[i]);
        if (x != y || x == 0) return static_cast<int>(x) - static_cast<int>(y);
    }
    return 0;
}
