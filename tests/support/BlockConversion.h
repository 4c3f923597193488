// Text converted in blocks cut by CLineConverter::BlockEnd, as the paste and vuxconv convert it on
// several threads, so that tests and fuzz targets can hold it against the whole text converted at
// once.
#pragma once

#include "LineConverter.h"

#include <string>
#include <string_view>
#include <vector>

struct ConvertedLines {
    std::vector<std::string> raw;
    std::vector<std::string> logical;
};

// Converts text in blocks of about nWant bytes, each block by the next of two converters in turn,
// as worker threads would; nWant 0 converts it whole.
inline ConvertedLines ConvertInBlocks(const std::string& text, const LineSteps& steps, bool bLfLines,
                                      size_t nWant) {
    CLineConverter converters[2] = {CLineConverter(steps), CLineConverter(steps)};
    ConvertedLines out;
    for (size_t nPos = 0, nBlock = 0; nPos != text.size(); ++nBlock) {
        const size_t n = nWant
                             ? converters[0].BlockEnd(text.data() + nPos, text.size() - nPos, nWant, bLfLines)
                             : text.size() - nPos;
        std::string block = text.substr(nPos, n); // with a writable byte after it
        nPos += n;
        converters[nBlock % 2].ConvertLines(
            block.data(), n, bLfLines, nPos == text.size(),
            [&](std::string_view line) { out.logical.emplace_back(line); },
            [&](std::string_view raw) { out.raw.emplace_back(raw); });
    }
    return out;
}
