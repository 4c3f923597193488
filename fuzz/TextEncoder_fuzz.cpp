// Encoding reports the first character that does not fit where CheckFits finds it; a text that
// fits decodes back to itself; one "?" stands for each character that does not fit.
#include "TextDecoder.h"
#include "TextEncoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    struct Target {
        EncodeTarget target;
        const char* label;
    } const targets[] = {{EncodeTarget::Cp932, "CP932"},
                         {EncodeTarget::EucJp, "EUC-JP"},
                         {EncodeTarget::Latin1, "ISO-8859-1"},
                         {EncodeTarget::Windows1252, "windows-1252"}};
    const Target& t = targets[data[0] % 4];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string bytes;
    const CEncodeResult r = EncodeUtf8(t.target, text, &bytes);
    const CEncodeResult check = CheckFits(t.target, text);
    if (r.bFits != check.bFits || r.nUnfitOffset != check.nUnfitOffset || r.cUnfit != check.cUnfit)
        std::abort();
    if (r.bFits != (r.nUnfit == 0) || (!r.bFits && r.nUnfitOffset >= text.size())) std::abort();
    if (static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '?')) < r.nUnfit) std::abort();
    if (r.bFits) {
        const CDecodedText back = DecodeText(*CharsetFromLabel(t.label), bytes);
        if (back.nInvalid != 0 || back.text != text) std::abort();
    }
    return 0;
}
