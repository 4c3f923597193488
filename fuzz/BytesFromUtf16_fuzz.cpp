// Unicode text coming in: whatever the text, nothing is lost but an unpaired surrogate. Text that
// fits code page 932 comes in as the lossy encoder's very bytes and decodes back to itself; any
// other comes in as UTF-8 that decodes back to it. The same holds for UTF-8 input, and the CR LF
// rule leaves no bare LF and changes nothing else.
#include "Cp932.h"
#include "UnicodeText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Pairs of input bytes as UTF-16 units, surrogates and all.
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    std::u16string kept = text; // lone surrogates become U+FFFD
    for (size_t i = 0; i < kept.size(); ++i) {
        const char16_t u = kept[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < kept.size() && kept[i + 1] >= 0xDC00 && kept[i + 1] < 0xE000)
            ++i;
        else if (u >= 0xD800 && u < 0xE000)
            kept[i] = 0xFFFD;
    }

    std::string bytes;
    const TextEncoding encoding = BytesFromUtf16(text, bytes);
    if (Utf16FromBytes(bytes, encoding) != kept) std::abort();
    if (encoding == TextEncoding::Cp932 && bytes != Cp932FromUtf16(text)) std::abort();
    std::string viaUtf8;
    if (BytesFromUtf8(Utf8FromUtf16(text), viaUtf8) != encoding || viaUtf8 != bytes) std::abort();

    // Raw bytes as UTF-8: what comes in decodes to what the bytes decode to.
    const std::string raw(reinterpret_cast<const char*>(data), size);
    std::string fromRaw;
    const TextEncoding rawEncoding = BytesFromUtf8(raw, fromRaw);
    if (Utf16FromBytes(fromRaw, rawEncoding) != Utf16FromUtf8(raw)) std::abort();

    // The CR LF rule leaves no bare LF, adds only CRs, and only before bare LFs.
    std::string crlf = raw;
    MakeCrLf(crlf);
    if (crlf.size() != raw.size() + CountBareLf(raw)) std::abort();
    std::string copied(crlf.size(), '\0');
    if (CopyWithCrLf(raw, copied.data()) != copied.data() + copied.size() || copied != crlf) std::abort();
    auto withoutCrBeforeLf = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i)
            if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
        return out;
    };
    for (size_t i = 0; i < crlf.size(); ++i)
        if (crlf[i] == '\n' && (i == 0 || crlf[i - 1] != '\r')) std::abort();
    if (withoutCrBeforeLf(crlf) != withoutCrBeforeLf(raw)) std::abort();
    return 0;
}
