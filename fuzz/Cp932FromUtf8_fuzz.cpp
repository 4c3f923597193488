// Encoding to code page 932 never stops, and what it gives decodes again without a byte that does
// not decode: "?" stands in for what has no code. Decoding and encoding again gives the same bytes.
#include "Cp932.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string utf8(reinterpret_cast<const char*>(data), size);
    const std::string cp932 = Cp932FromUtf8(utf8);
    if (Cp932ToUtf8(cp932).find("\xEF\xBF\xBD") != std::string::npos) std::abort();

    // Pairs of input bytes as UTF-16 units, surrogates and all.
    std::u16string utf16;
    for (size_t i = 0; i + 1 < size; i += 2)
        utf16 += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const std::string wide = Cp932FromUtf16(utf16);
    if (Cp932ToUtf8(wide).find("\xEF\xBF\xBD") != std::string::npos) std::abort();
    if (Cp932FromUtf8(Cp932ToUtf8(wide)) != wide)
        std::abort(); // the codes it picks are the ones it picks again
    return 0;
}
