// The four comparisons against the C library and a folding reference. Input: count byte, then
// two strings separated by a zero byte.
#include "tolva.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// Reduces a comparison result to -1, 0 or 1.
static int sign(int v) {
    return (v > 0) - (v < 0);
}

static unsigned fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 0x20u : c;
}

// Bytes past either end read as 0, like a terminator. The loop stops at the first difference or at
// a shared end and returns the raw folded difference, which mbstricmp and mbstrnicmp must match
// exactly: "Ab" against "aC" gives 'b' minus 'c', which is -1.
static int folded_compare(const std::string& a, const std::string& b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const unsigned x = i < a.size() ? fold(static_cast<unsigned char>(a[i])) : 0;
        const unsigned y = i < b.size() ? fold(static_cast<unsigned char>(b[i])) : 0;
        if (x != y || x == 0) return static_cast<int>(x) - static_cast<int>(y);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int count = static_cast<int8_t>(data[0]);
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t left = size - 1;
    const size_t la = strnlen(rest, left);
    const std::string a(rest, la);
    // With no zero byte after a, b is empty.
    const std::string b = la < left ? std::string(rest + la + 1, strnlen(rest + la + 1, left - la - 1)) : "";

    if (mbstrcmp(a.c_str(), b.c_str()) != sign(strcmp(a.c_str(), b.c_str()))) abort();
    if (mbstricmp(a.c_str(), b.c_str()) != folded_compare(a, b, SIZE_MAX)) abort();
    // A negative count (bytes 0x80 and up) reaches mbstrncmp as it is, but means 0 for strncmp and
    // the reference, so the strings must compare equal.
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (sign(mbstrncmp(a.c_str(), b.c_str(), count)) != sign(strncmp(a.c_str(), b.c_str(), n))) abort();
    if (mbstrnicmp(a.c_str(), b.c_str(), count) != folded_compare(a, b, n)) abort();
    return 0;
}
