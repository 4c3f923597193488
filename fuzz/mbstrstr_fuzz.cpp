// mbstrstr against a reference that tries every byte as a start and compares characters.
// Input: a length byte for the pattern, the pattern, then the text.
#include "PatternInput.h"
#include "SearchReference.h"
#include "tolva.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PatternInput input;
    if (!SplitPatternInput(data, size, 9, input)) return 0;
    const auto& [pattern, text] = input;
    if (mbstrstr(text.c_str(), pattern.c_str()) != reference::mbstrstr(text.c_str(), pattern.c_str()))
        abort();
    return 0;
}
