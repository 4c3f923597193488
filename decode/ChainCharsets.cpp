/*
 * Decodes bytes in a given charset to UTF-8 while counting the bytes that did not decode, and
 * encodes UTF-8 back, failing when a character has no code. EncodeCharset cuts the text at U+FFFD
 * holes, writes each hole as the byte 0xFF, and hands each piece between holes to EncodePiece. For
 * code page 932, EncodePiece writes the Windows single bytes and the NEC-selected codes itself and
 * passes the runs between them to EncodeUtf8. The NEC-selected table is built from the JIS tables
 * on first use and shared after that.
 */
#include "ChainCharsets.h"

#include "JisTables.h"
#include "TextDecoder.h"
#include "TextEncoder.h"
#include "Utf8.h"

#include <cstdint>
#include <unordered_map>

namespace {

// U+FFFD in UTF-8; its three bytes are why the hole loop in EncodeCharset resumes at hole + 3.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Windows reads the single bytes 0x80, 0xA0 and 0xFD-0xFF, which code page 932 leaves undefined, as
// U+0080, U+F8F0 and U+F8F1-U+F8F3: mojibake made there holds them.
int Cp932Single(char32_t cp) {
    if (cp == 0x80) return 0x80;
    if (cp == 0xF8F0) return 0xA0;
    // For example, U+F8F2 gives 0xFD + 1 = 0xFE.
    if (cp >= 0xF8F1 && cp <= 0xF8F3) return static_cast<int>(0xFD + (cp - 0xF8F1));
    return -1;
}

// The code page 932 codes of the NEC-selected IBM rows (lead 0xED, 0xEE) by code point. Windows
// writes the IBM codes (0xFA-0xFC) for these characters, but bytes read as code page 932 that were
// not written there (EUC-JP's rows 77-78) hold the NEC-selected ones.
const std::unordered_map<char32_t, uint16_t>& NecSelectedCodes() {
    // A static local, so the map is filled once, on the first call, and every later call returns
    // the same map.
    static const std::unordered_map<char32_t, uint16_t> codes = [] {
        std::unordered_map<char32_t, uint16_t> map;
        const CJisTables& tables = CJisTables::Get();
        // FromCp932 giving 0 means no character at that code, so it is skipped; emplace keeps the
        // first code found when a code point repeats.
        for (unsigned lead = 0xED; lead <= 0xEE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
                if (const uint16_t cp = tables.FromCp932(lead, trail))
                    map.emplace(cp, static_cast<uint16_t>(lead << 8 | trail));
        return map;
    }();
    return codes;
}

bool EncodePiece(EncodeTarget target, std::string_view text, std::string& out, bool bNecSelected) {
    // Every other target goes through EncodeUtf8 in one call, and its bFits decides the result.
    if (target != EncodeTarget::Cp932) return EncodeUtf8(target, text, &out).bFits;
    size_t from = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t cp = NextCodePoint(text, at);
        const int single = Cp932Single(cp);
        // The NEC-selected map is looked up only when asked for, and only for code points from
        // U+4E00 up; any other character always gets end().
        const auto nec =
            bNecSelected && cp >= 0x4E00 ? NecSelectedCodes().find(cp) : NecSelectedCodes().end();
        // A character with neither special code stays in the current run, which EncodeUtf8 writes
        // later in one call.
        if (single < 0 && nec == NecSelectedCodes().end()) continue;
        // The run before the special character is written first, so the output keeps the text's
        // order; bytes that earlier runs appended stay in out when this fails.
        if (!EncodeUtf8(target, text.substr(from, start - from), &out).bFits) return false;
        if (single >= 0) {
            out.push_back(static_cast<char>(single));
        } else {
            // The lead byte comes first, then the trail byte: a code of 0xED40 gives 0xED, 0x40.
            out.push_back(static_cast<char>(nec->second >> 8));
            out.push_back(static_cast<char>(nec->second & 0xFF));
        }
        from = at;
    }
    // This is the tail after the last special character, or the whole text when there was none.
    return EncodeUtf8(target, text.substr(from), &out).bFits;
}

} // namespace

std::string_view ChainCharsetName(CharsetKind charset) noexcept {
    switch (charset) {
    case CharsetKind::Iso2022Jp:
        return "iso-2022-jp";
    case CharsetKind::Cp932:
        return "cp932";
    case CharsetKind::EucJp:
        return "euc-jp";
    case CharsetKind::Utf8:
        return "utf-8";
    case CharsetKind::Utf16Le:
        return "utf-16le";
    case CharsetKind::Utf16Be:
        return "utf-16be";
    case CharsetKind::Latin1:
        return "iso-8859-1";
    case CharsetKind::Windows1252:
        return "windows-1252";
    default:
        return "";
    }
}

char32_t NextCodePoint(std::string_view text, size_t& at) noexcept {
    const utf8::Read r =
        utf8::Next(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at);
    // A truncated sequence or the reader's kNotChar result moves on by one byte only, so reading
    // starts again at the very next byte.
    if (r.bTruncated || r.cp == utf8::kNotChar) {
        ++at;
        return 0xFFFD;
    }
    at += r.length;
    return r.cp;
}

void AppendUtf8(char32_t cp, std::string& out) {
    char buf[4];
    // Put returns the end of what it wrote, and four bytes hold the longest UTF-8 sequence.
    out.append(buf, static_cast<size_t>(utf8::Put(buf, cp) - buf));
}

size_t DecodeCharset(CharsetKind charset, std::string_view bytes, std::string& out) {
    // Each byte-order mark is dropped only for its own charset: FF FE before UTF-16BE bytes, for
    // example, is kept and decoded.
    if ((charset == CharsetKind::Utf8 && bytes.starts_with("\xEF\xBB\xBF")))
        bytes.remove_prefix(3);
    else if ((charset == CharsetKind::Utf16Le && bytes.starts_with("\xFF\xFE")) ||
             (charset == CharsetKind::Utf16Be && bytes.starts_with("\xFE\xFF")))
        bytes.remove_prefix(2);
    // The charset is passed with its other fields left empty, and the decoder's count of invalid
    // bytes becomes the result.
    CTextDecoder decoder(CCharset{charset, {}});
    decoder.Decode(bytes, out);
    return decoder.InvalidCount();
}

bool EncodeCharset(CharsetKind charset, std::string_view text, std::string& out, bool bHoles,
                   bool bNecSelected) {
    EncodeTarget target;
    switch (charset) {
    case CharsetKind::Utf8:
        // UTF-8 text is already in its target form, so it is appended unchanged; bHoles and
        // bNecSelected are not used here, and U+FFFD keeps its three bytes.
        out.append(text);
        return true;
    case CharsetKind::Cp932:
        target = EncodeTarget::Cp932;
        break;
    case CharsetKind::EucJp:
        target = EncodeTarget::EucJp;
        break;
    case CharsetKind::Latin1:
        target = EncodeTarget::Latin1;
        break;
    case CharsetKind::Windows1252:
        target = EncodeTarget::Windows1252;
        break;
    default:
        // ISO-2022-JP, UTF-16 and any other kind have no encode target, so the result is false and
        // nothing is appended.
        return false;
    }
    if (!bHoles) return EncodePiece(target, text, out, bNecSelected);
    // Piece by piece between the holes.
    size_t from = 0;
    // For "ab", U+FFFD, "c": the hole is found at 2, "ab" is encoded, 0xFF is pushed, from becomes
    // 5, and the tail "c" is encoded last. Two holes in a row give an empty piece and one 0xFF
    // each.
    for (size_t hole; (hole = text.find(kReplacement, from)) != std::string_view::npos; from = hole + 3) {
        if (!EncodePiece(target, text.substr(from, hole - from), out, bNecSelected)) return false;
        out.push_back(static_cast<char>(0xFF));
    }
    return EncodePiece(target, text.substr(from), out, bNecSelected);
}
