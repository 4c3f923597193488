// bminitialize / bmstrstr against memmem, against the algorithm step by step when the pattern
// searched for is not the prepared one, and a shorter pattern than the prepared one refused.
// Input: a length byte for the pattern, the pattern, then the text.
#include "PatternInput.h"
#include "SearchReference.h"
#include "tolva.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PatternInput input;
    if (!SplitPatternInput(data, size, 70, input)) return 0;
    const auto& [pattern, text] = input;

    bminitialize(pattern.c_str());
    const char* hit = bmstrstr(text.c_str(), pattern.c_str());
    const void* expected =
        pattern.empty() ? nullptr : memmem(text.data(), text.size(), pattern.data(), pattern.size());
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
        for (size_t k = 0; k < other.size(); k += 2)
            other[k] = text.empty() ? 'x' : text[k % text.size()];
        if (bmstrstr(text.c_str(), other.c_str()) !=
            reference::bmstrstr(pattern, text.c_str(), other.c_str()))
            abort();
    }
    return 0;
}
