// Character-wise substring search.
#include "tolva.h"
#include "byte_classes.h"

#include <cstring>

using namespace tolva;

// Comparing character by character from any byte of the text is the same as comparing bytes,
// because both sides split a run of equal bytes into the same characters. The one exception is a
// pattern whose last character is a lone lead byte (followed by its terminator): it matches only a
// lone lead byte of the text, that is, one at the very end. So glibc's strstr does the work.
extern "C" char* mbstrstr(const char* text, const char* pattern) {
    const unsigned char* p = bytes(pattern);
    size_t m = 0;
    bool lone_lead = false;
    while (p[m] != 0) {
        if (is_lead(p[m]) && p[m + 1] == 0) {
            lone_lead = true;
            ++m;
            break;
        }
        m += static_cast<size_t>(char_length(p + m));
    }
    if (!lone_lead) return const_cast<char*>(std::strstr(text, pattern));
    const size_t n = std::strlen(text);
    if (n < m || std::memcmp(text + n - m, pattern, m) != 0) return nullptr;
    return const_cast<char*>(text + n - m);
}
