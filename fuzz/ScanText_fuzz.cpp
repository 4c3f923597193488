// ScanText against the byte-by-byte reading: the same end of text and the same count of LFs, and
// nothing read past the size.
#include "TextScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<char[]> text(new char[size ? size : 1]);
    if (size) std::memcpy(text.get(), data, size);
    size_t nLength = 0, nLineFeeds = 0;
    while (nLength < size && text[nLength] != 0)
        nLineFeeds += text[nLength++] == '\n';
    const CTextExtent got = ScanText(text.get(), size);
    if (got.nLength != nLength || got.nLineFeeds != nLineFeeds) std::abort();
    return 0;
}
