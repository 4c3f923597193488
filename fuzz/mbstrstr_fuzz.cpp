// mbstrstr against a reference that tries every byte as a start and compares characters.
// Input: a length byte for the pattern, the pattern, then the text.
#include "tolva.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

static bool lead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

static size_t char_len(const char* s)
{
    return lead(static_cast<unsigned char>(s[0])) && s[1] != 0 ? 2 : 1;
}

static const char* reference(const char* text, const char* pattern)
{
    for (const char* start = text;; ++start) {
        const char* t = start;
        const char* p = pattern;
        for (;;) {
            if (*p == 0) return start;
            if (*t == 0) break;
            const size_t lt = char_len(t), lp = char_len(p);
            if (lt != lp || t[0] != p[0] || (lt == 2 && t[1] != p[1])) break;
            t += lt;
            p += lp;
        }
        if (*start == 0) return nullptr;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t m = std::min<size_t>(data[0] % 9, size - 1);
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::string pattern(bytes, strnlen(bytes, m));
    const std::string text(bytes + m, strnlen(bytes + m, size - 1 - m));
    if (mbstrstr(text.c_str(), pattern.c_str()) != reference(text.c_str(), pattern.c_str())) abort();
    return 0;
}
