// The check shared by the line joiners: the input after its first byte is cut after each LF and the
// lines are fed, copied or in place as the bits of the first byte pick. The logical lines must be
// those of the plain reference, and a line fed in place while nothing is held that cannot go on must
// come out as the caller's own bytes.
#pragma once

#include "JoinReference.h"
#include "LineJoiner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

inline void CheckJoiner(CLineJoiner& joiner, bool bUrl, const uint8_t* data, size_t size) {
    if (size == 0) return;
    const unsigned pattern = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> raw = reference::RawLines(text);
    std::vector<std::string> logical;
    const auto collect = [&logical](std::span<char> line) { logical.emplace_back(line.data(), line.size()); };
    for (size_t k = 0; k < raw.size(); ++k) {
        std::string& line = raw[k];
        if ((pattern >> (k % 8)) & 1) {
            const bool bStandsAlone =
                !joiner.IsHolding() && (bUrl ? ContinuationCut : SoftBreakCut)(line) == 0;
            const size_t before = logical.size();
            joiner.FeedInPlace(line, [&](std::span<char> out) {
                if (bStandsAlone && (out.data() != line.data() || out.size() != line.size())) std::abort();
                collect(out);
            });
            if (bStandsAlone && logical.size() != before + 1) std::abort();
        } else {
            joiner.Feed(line, collect);
        }
    }
    joiner.Finish(collect);
    if (joiner.IsHolding() || logical != reference::JoinLines(reference::RawLines(text), bUrl)) std::abort();
}
