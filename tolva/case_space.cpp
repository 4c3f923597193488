// Case conversion, white-space trimming and collapsing, and byte reversal, all in place or into a
// buffer that may be the source itself.
#include "tolva.h"
#include "byte_classes.h"

#include <cstring>

using namespace tolva;

namespace {

// Adds delta to every byte of [first, last] that stands as a single-byte character.
char* shift_ascii_case(char* string, unsigned char first, unsigned char last, int delta) {
    unsigned char* p = bytes(string);
    while (*p != 0) {
        if (is_lead(*p)) {
            if (p[1] == 0) break;
            p += 2;
            continue;
        }
        if (*p >= first && *p <= last) *p = static_cast<unsigned char>(*p + delta);
        ++p;
    }
    return string;
}

} // namespace

extern "C" char* mbstrupr(char* string) {
    return shift_ascii_case(string, 'a', 'z', -0x20);
}

extern "C" char* mbstrlwr(char* string) {
    return shift_ascii_case(string, 'A', 'Z', 0x20);
}

extern "C" char* mbstrconv(char* string) {
    return string;
}

extern "C" char* mbdelspace1(char* destination, const char* source) {
    const unsigned char* p = bytes(source);
    for (;;) {
        if (p[0] == 0x20)
            ++p;
        else if (p[0] == 0x81 && p[1] == 0x40)
            p += 2;
        else
            break;
    }
    // The destination may be the source itself: the copy moves the text towards its start.
    std::memmove(destination, p, std::strlen(reinterpret_cast<const char*>(p)) + 1);
    return destination;
}

extern "C" char* mbdelspace3(char* destination, const char* source) {
    const unsigned char* in = bytes(source);
    unsigned char* out = bytes(destination);
    bool in_run = false;
    // The write position never passes the read position, so source and destination may be one.
    for (; *in != 0; ++in) {
        const bool space = is_space(*in);
        if (!(space && in_run)) *out++ = *in;
        in_run = space;
    }
    *out = 0;
    return destination;
}

extern "C" char* mbstrrev(char* string) {
    char* lo = string;
    char* hi = string + std::strlen(string);
    while (lo + 1 < hi) {
        const char c = *lo;
        *lo++ = *--hi;
        *hi = c;
    }
    return string;
}
