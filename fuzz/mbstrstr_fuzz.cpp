// mbstrstr against a reference that tries every byte as a start and compares characters.
// Input: a length byte for the pattern, the pattern, then the text.
#include "SearchReference.h"
#include "tolva.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t m = std::min<size_t>(data[0] % 9, size - 1);
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::string pattern(bytes, strnlen(bytes, m));
    const std::string text(bytes + m, strnlen(bytes + m, size - 1 - m));
    if (mbstrstr(text.c_str(), pattern.c_str()) != reference::mbstrstr(text.c_str(), pattern.c_str())) abort();
    return 0;
}
