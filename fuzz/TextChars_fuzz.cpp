// Character boundaries against a walk from the start of the line, in both encodings; the word at
// every byte holds that byte and starts and ends at boundaries; folding keeps every boundary.
// Input: the first byte chooses the encoding (its low bit), the rest is the line.
#include "TextChars.h"
#include "TextReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const TextEncoding encoding = (data[0] & 1) ? TextEncoding::Utf8 : TextEncoding::Cp932;
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<size_t> starts =
        encoding == TextEncoding::Utf8 ? reference::Utf8Boundaries(line) : reference::Cp932Boundaries(line);

    std::vector<size_t> boundaries;
    for (size_t n = 0; n <= line.size(); ++n)
        if (IsCharBoundary(encoding, line, n)) boundaries.push_back(n);
    if (boundaries != starts) abort();

    for (size_t n = 0; n < line.size(); ++n) {
        const size_t nStart = CharStart(encoding, line, n);
        const size_t nNext = NextCharBoundary(encoding, line, n);
        if (nStart > n || nNext <= n || nNext != nStart + CharLength(encoding, line, nStart)) abort();
        size_t nWordStart, nWordEnd;
        WordAt(encoding, line, n, &nWordStart, &nWordEnd);
        if (nWordStart > nStart || nWordEnd < nNext || nWordEnd > line.size()) abort();
        if (!IsCharBoundary(encoding, line, nWordStart) || !IsCharBoundary(encoding, line, nWordEnd)) abort();
    }

    std::string folded(line.size(), '\0');
    FoldCase(encoding, line, folded.data());
    const std::vector<size_t> foldedStarts = encoding == TextEncoding::Utf8
                                                 ? reference::Utf8Boundaries(folded)
                                                 : reference::Cp932Boundaries(folded);
    if (foldedStarts != starts) abort();
    return 0;
}
