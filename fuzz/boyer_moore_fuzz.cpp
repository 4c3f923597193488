// bminitialize / bmstrstr against memmem, against the algorithm step by step when the pattern
// searched for is not the prepared one, and a shorter pattern than the prepared one refused.
// Input: a length byte for the pattern, the pattern, then the text.
#include "SearchReference.h"
#include "tolva.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t m = std::min<size_t>(data[0] % 70, size - 1);
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::string pattern(bytes, strnlen(bytes, m));
    const std::string text(bytes + m, strnlen(bytes + m, size - 1 - m));

    bminitialize(pattern.c_str());
    const char* hit = bmstrstr(text.c_str(), pattern.c_str());
    const void* expected = pattern.empty() ? nullptr : memmem(text.data(), text.size(), pattern.data(), pattern.size());
    if (hit != expected) abort();
    // Searching on from the byte after a match finds the next one.
    if (hit) {
        const char* next = bmstrstr(hit + 1, pattern.c_str());
        const size_t from = static_cast<size_t>(hit + 1 - text.c_str());
        if (next != memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size())) abort();
    }
    if (!pattern.empty() && bmstrstr(text.c_str(), pattern.substr(1).c_str()) != nullptr) abort();
    // The same length, other bytes: the prepared table steers the search over the given bytes.
    if (!pattern.empty()) {
        std::string other = pattern;
        for (size_t k = 0; k < other.size(); k += 2) other[k] = text.empty() ? 'x' : text[k % text.size()];
        if (bmstrstr(text.c_str(), other.c_str()) != reference::bmstrstr(pattern, text.c_str(), other.c_str())) abort();
    }
    return 0;
}
