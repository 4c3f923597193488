// Decoding never stops and never reads past its input: with U+FFFD or \xHH for bad bytes the text
// is well-formed UTF-8, the bad bytes counted are at most the input; cut into two chunks anywhere it
// gives the same text; where a set maps bytes one to one, encoding the text gives the bytes back.
#include "TextDecoder.h"
#include "TextEncoder.h"
#include "Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char* const kLabels[] = {"ISO-2022-JP", "Shift_JIS", "EUC-JP",      "UTF-8",        "UTF-16",
                               "UTF-16LE",    "UTF-16BE",  "US-ASCII",    "ISO-8859-1",   "windows-1252",
                               "EUC-KR",      "GB18030",   "ISO-2022-KR", "ISO-2022-JP-2"};

bool IsUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < s.size();) {
        const utf8::Read r = utf8::Next(p + i, s.size() - i);
        if (r.bTruncated || r.cp == utf8::kNotChar) return false;
        i += r.length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const char* label = kLabels[data[0] % (sizeof kLabels / sizeof kLabels[0])];
    const auto form = static_cast<InvalidByteForm>(data[1] % 3);
    const size_t cut = size > 2 ? data[1] % (size - 1) : 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const CCharset charset = *CharsetFromLabel(label);

    const CDecodedText whole = DecodeText(charset, bytes, form);
    if (whole.nInvalid > bytes.size()) std::abort();
    if ((whole.nInvalid == 0) != (whole.nFirstInvalid == kNoInvalidByte)) std::abort();
    if (whole.nInvalid && whole.nFirstInvalid >= bytes.size()) std::abort();
    if (form != InvalidByteForm::Byte && !IsUtf8(whole.text)) std::abort();

    CTextDecoder decoder(charset, form);
    std::string chunked;
    decoder.Decode(std::string_view(bytes).substr(0, cut), chunked, false);
    decoder.Decode(std::string_view(bytes).substr(cut), chunked, true);
    if (chunked != whole.text || decoder.InvalidCount() != whole.nInvalid) std::abort();

    if (charset.kind == CharsetKind::Latin1 || charset.kind == CharsetKind::Windows1252) {
        std::string back;
        const EncodeTarget target =
            charset.kind == CharsetKind::Latin1 ? EncodeTarget::Latin1 : EncodeTarget::Windows1252;
        if (!EncodeUtf8(target, whole.text, &back).bFits || back != bytes) std::abort();
    }
    if (charset.kind == CharsetKind::Utf8 && whole.nInvalid == 0 && whole.text != bytes) std::abort();
    if (charset.kind == CharsetKind::Cp932 && whole.nInvalid == 0) {
        // Several codes may decode to one character, so the bytes may differ; the text may not.
        std::string back;
        if (!EncodeUtf8(EncodeTarget::Cp932, whole.text, &back).bFits) std::abort();
        if (DecodeText(charset, back).text != whole.text) std::abort();
    }
    return 0;
}
