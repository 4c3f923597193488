// The input of the search targets: a length byte for the pattern, the pattern, then the text. The
// pattern takes the length byte modulo nModulo (at most what the input holds); pattern and text each
// end at their first zero byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

struct PatternInput {
    std::string pattern;
    std::string text;
};

// False when the input is empty.
inline bool SplitPatternInput(const uint8_t* data, size_t size, size_t nModulo, PatternInput& input) {
    if (size < 1) return false;
    const size_t m = std::min<size_t>(data[0] % nModulo, size - 1);
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    input.pattern.assign(bytes, strnlen(bytes, m));
    input.text.assign(bytes + m, strnlen(bytes + m, size - 1 - m));
    return true;
}
