/*
 * Converts UTF-8 text to code page 932, EUC-JP, Latin-1 or Windows-1252. Encode copies ASCII runs
 * unchanged, reads every other character with utf8::Next and asks CodeOf for its bytes, packed
 * lowest byte first in a Code. CheckFits stops at the first character without a code and writes
 * nothing; EncodeUtf8 writes "?" for it and goes on. The JIS tables are fetched only for the two
 * Japanese targets.
 */
#include "TextEncoder.h"

#include "JisTables.h"
#include "Utf8.h"
#include "Windows1252.h"

namespace {

// The bytes of one code point (lowest byte written first), or 0 when it has no code.
struct Code {
    uint32_t bytes;
    unsigned length;
};

Code Cp932Code(const CJisTables& t, uint32_t cp) {
    // U+0000 is the one code point whose table answer of 0 must still count as a code, so it
    // becomes the single byte 0 before the table is asked.
    if (cp == 0) return {0, 1};
    const uint16_t code = t.ToCp932(cp);
    if (code == 0) return {0, 0};
    if (code < 0x100) return {code, 1};
    // Swaps the bytes so that the lead byte is written first: code 0x82A0 is stored as 0xA082,
    // which writes 0x82 and then 0xA0.
    return {static_cast<uint32_t>(code >> 8 | (code & 0xFF) << 8), 2};
}

Code EucCode(const CJisTables& t, uint32_t cp) {
    if (cp < 0x80) return {cp, 1};
    // Half-width katakana take 0x8E and then a byte from 0xA1 to 0xDF: U+FF61 gives 0x8E 0xA1.
    if (cp >= 0xFF61 && cp <= 0xFF9F) return {0x8E | (0xA1 + (cp - 0xFF61)) << 8, 2};
    const uint16_t jis = t.ToJis(cp);
    if (jis == 0) return {0, 0};
    // The 0x7F mask drops the JIS X 0212 flag from the row, and 0x80 turns row and cell into EUC
    // bytes; a flagged code gets 0x8F in front.
    const uint32_t row = ((jis >> 8) & 0x7F) | 0x80, cell = (jis & 0xFF) | 0x80;
    if (jis & 0x8000) return {0x8F | row << 8 | cell << 16, 3};
    return {row | cell << 8, 2};
}

Code Windows1252Code(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return {cp, 1};
    for (unsigned k = 0; k < 32; ++k)
        if (kWindows1252High[k] == cp) return {0x80 + k, 1};
    return {0, 0};
}

Code CodeOf(EncodeTarget target, const CJisTables* t, uint32_t cp) {
    switch (target) {
    case EncodeTarget::Cp932:
        return Cp932Code(*t, cp);
    case EncodeTarget::EucJp:
        return EucCode(*t, cp);
    case EncodeTarget::Latin1:
        return cp <= 0xFF ? Code{cp, 1} : Code{0, 0};
    case EncodeTarget::Windows1252:
        break;
    }
    return Windows1252Code(cp);
}

CEncodeResult Encode(EncodeTarget target, std::string_view utf8, std::string* out, bool bStopAtUnfit) {
    const bool bJapanese = target == EncodeTarget::Cp932 || target == EncodeTarget::EucJp;
    const CJisTables* t = bJapanese ? &CJisTables::Get() : nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    CEncodeResult result;
    if (out) out->reserve(out->size() + n);
    size_t i = 0;
    while (i < n) {
        // ASCII is itself in every target.
        size_t j = i;
        while (j < n && p[j] < 0x80)
            ++j;
        if (j > i) {
            if (out) out->append(utf8.data() + i, j - i);
            i = j;
            continue;
        }
        const utf8::Read r = utf8::Next(p + i, n - i);
        // A truncated sequence takes up the rest of the text and is counted as one unfit
        // character.
        const size_t length = r.bTruncated ? n - i : r.length;
        const Code code = r.cp == utf8::kNotChar || r.bTruncated ? Code{0, 0} : CodeOf(target, t, r.cp);
        if (code.length == 0) {
            if (result.bFits) {
                result.bFits = false;
                result.nUnfitOffset = i;
                result.cUnfit = r.cp == utf8::kNotChar || r.bTruncated ? 0xFFFD : r.cp;
            }
            ++result.nUnfit;
            if (bStopAtUnfit) return result;
            if (out) out->push_back('?');
        } else if (out) {
            for (unsigned k = 0; k < code.length; ++k)
                out->push_back(static_cast<char>(code.bytes >> (8 * k)));
        }
        i += length;
    }
    return result;
}

} // namespace

CEncodeResult EncodeUtf8(EncodeTarget target, std::string_view utf8, std::string* out) {
    return Encode(target, utf8, out, false);
}

CEncodeResult CheckFits(EncodeTarget target, std::string_view utf8) {
    return Encode(target, utf8, nullptr, true);
}
