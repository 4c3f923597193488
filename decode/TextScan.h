// One read of a text before it is cut into lines: where the text ends (at its first zero byte, as
// clipboard text does) and how many LFs it holds up to there, so that line storage can be sized
// before the lines are cut.
#pragma once

#include <cstddef>

struct CTextExtent {
    size_t nLength;    // bytes before the first zero byte, or the whole size when there is none
    size_t nLineFeeds; // LFs among them
};

CTextExtent ScanText(const char* text, size_t size) noexcept;
