// Bytes going out as Unicode text, in either encoding: decoding never stops and never drops a
// character; a byte that does not decode stands as U+FFFD. Valid UTF-8 decodes to text that comes in
// again as the same characters; the LF rule only takes the CR of each CR LF.
#include "UnicodeText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const TextEncoding encoding = data[0] & 1 ? TextEncoding::Utf8 : TextEncoding::Cp932;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::u16string text = Utf16FromBytes(bytes, encoding);
    if (text.size() > bytes.size()) std::abort(); // a character takes at least one byte
    const std::u16string lf = Utf16FromBytes(bytes, encoding, true);
    std::u16string expected;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) expected += text[i];
    if (lf != expected) std::abort();

    // In again: the same characters.
    std::string again;
    const TextEncoding againEncoding = BytesFromUtf16(text, again);
    if (Utf16FromBytes(again, againEncoding) != text) std::abort();
    // UTF-8 with no U+FFFD in it was valid, and comes in again as itself when it does not fit.
    if (encoding == TextEncoding::Utf8 && againEncoding == TextEncoding::Utf8 &&
        text.find(u'\uFFFD') == std::u16string::npos && again != bytes)
        std::abort();
    return 0;
}
