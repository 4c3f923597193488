// The check shared by the line joiners: the input after its first byte is cut after each LF and the
// lines are fed, copied or in place as the bits of the first byte pick. The joiner loses no byte: the
// joined text must be the raw text less exactly what the rule cuts from each continuing line, a
// continuing line emits nothing and is held, and a line fed while nothing is held comes out whole.
#pragma once

#include "LineJoiner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

inline void CheckJoiner(CLineJoiner& joiner, JoinRule rule, const uint8_t* data, size_t size) {
    if (size == 0) return;
    const unsigned pattern = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string expected, joined;
    unsigned k = 0;
    for (size_t start = 0; start < text.size(); ++k) {
        const size_t lf = text.find('\n', start);
        const size_t end = lf == std::string::npos ? text.size() : lf + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        const size_t cut = rule(line);
        if (cut > line.size()) std::abort();
        expected += line.substr(0, line.size() - cut);
        const bool bHeldBefore = joiner.IsHolding();
        const auto logical = (pattern >> (k % 8)) & 1 ? joiner.FeedInPlace(line) : joiner.Feed(line);
        if (logical.has_value() == (cut != 0)) std::abort(); // a continuing line emits nothing
        if (logical) {
            if (!bHeldBefore && logical->size() != line.size()) std::abort();
            joined.append(logical->data(), logical->size());
        }
        if (joiner.IsHolding() != (cut != 0)) std::abort();
    }
    if (const auto last = joiner.Finish()) joined.append(last->data(), last->size());
    if (joiner.IsHolding() || joined != expected) std::abort();
}
