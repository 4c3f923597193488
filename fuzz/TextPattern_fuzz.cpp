// CTextPattern against every character start compared byte for byte, both encodings, with and
// without case; FindLastIn against the same list of matches.
// Input: a length byte for the pattern (its low bits), the pattern, then the line; bit 6 of the
// length byte chooses UTF-8, bit 7 a search that ignores case. A UTF-8 pattern is well formed, as
// the find bar's text always is: a pattern ending in the first bytes of a sequence would match into
// a character of the line, which folding case may change.
#include "PatternInput.h"
#include "TextPattern.h"
#include "TextReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PatternInput input;
    if (!SplitPatternInput(data, size, 17, input)) return 0;
    const TextEncoding encoding = (data[0] & 0x40) ? TextEncoding::Utf8 : TextEncoding::Cp932;
    const bool bMatchCase = (data[0] & 0x80) == 0;
    if (encoding == TextEncoding::Utf8)
        for (size_t i = 0, n = 0; i < input.pattern.size(); i += n)
            if ((n = reference::Utf8Length(input.pattern, i)) == 0) return 0;
    const std::string& line = input.text;
    const CTextPattern pattern(encoding, input.pattern, bMatchCase);

    std::string comparedLine = line, comparedPattern = input.pattern;
    if (!bMatchCase) {
        FoldCase(encoding, line, comparedLine.data());
        FoldCase(encoding, input.pattern, comparedPattern.data());
    }
    const auto starts =
        encoding == TextEncoding::Utf8 ? reference::Utf8Boundaries(line) : reference::Cp932Boundaries(line);
    const std::vector<size_t> expected = reference::Matches(comparedLine, comparedPattern, starts);

    std::vector<size_t> found;
    for (size_t i = pattern.FindIn(line, 0); i != CTextPattern::npos; i = pattern.FindIn(line, i + 1)) {
        if (found.size() > line.size()) abort();
        found.push_back(i);
    }
    if (found != expected) abort();
    for (size_t nBefore = 0; nBefore <= line.size() + 1; ++nBefore) {
        size_t nLast = CTextPattern::npos;
        for (size_t i : expected)
            if (i < nBefore) nLast = i;
        if (pattern.FindLastIn(line, nBefore) != nLast) abort();
    }
    return 0;
}
