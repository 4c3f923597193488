// Decoding code page 932 never stops and always gives well-formed UTF-8; cut into two chunks at any
// point it gives the same text, and the UTF-16 form is the same text.
#include "Cp932.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The code points of well-formed UTF-8 (aborts on anything else).
std::u16string Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        if (n == 0 || i + n > s.size()) std::abort(); // CP932 has nothing outside the BMP
        uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : (b & 0x0Fu);
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) std::abort();
            cp = cp << 6 | (c & 0x3Fu);
        }
        if ((n == 2 && cp < 0x80) || (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)))) std::abort();
        out += static_cast<char16_t>(cp);
        i += n;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = Cp932ToUtf8(bytes);
    if (Utf8ToUtf16(utf8) != Cp932ToUtf16(bytes)) std::abort();

    const size_t cut = size ? data[0] % (size + 1) : 0;
    std::string chunked(Cp932Utf8Bound(size), '\0');
    size_t consumed = 0;
    size_t n = Cp932ToUtf8(bytes.substr(0, cut), chunked.data(), false, consumed);
    if (consumed > cut || cut - consumed > 1) std::abort(); // at most a lead byte waits
    size_t rest = 0;
    n += Cp932ToUtf8(bytes.substr(consumed), chunked.data() + n, true, rest);
    if (rest != size - consumed || chunked.substr(0, n) != utf8) std::abort();
    return 0;
}
