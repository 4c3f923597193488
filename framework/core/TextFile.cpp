/*
 * Turns a text file's bytes into the program's in-memory text and back again. TextFromFileBytes
 * finds the encoding from a UTF-16 or UTF-8 byte-order mark, or from valid UTF-8 beyond ASCII,
 * drops the mark, rejects text holding a zero byte, and turns LF-ended text to CR LF, recording
 * what it found in the form. AppendFileText goes the other way: it converts text to the form's
 * encoding, puts back LF line ends, and reports through where the first byte or character that
 * cannot be carried over.
 */
#include "TextFile.h"

#include "Cp932.h"
#include "UnicodeText.h"
#include "Utf8Char.h"

#include <algorithm>
#include <cstring>

namespace {

// U+FFFD encoded in UTF-8; its presence in decoded output marks an undecodable byte.
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

unsigned char Byte(std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// Valid UTF-8 that holds at least one character beyond ASCII: text that only UTF-8 reads right.
bool IsUtf8BeyondAscii(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    bool bBeyond = false;
    // ASCII bytes are stepped over one at a time, and any other byte must start a well-formed
    // sequence, which is then skipped whole; pure ASCII returns false and stays code page 932.
    for (size_t i = 0; i < n;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const CUtf8Char c = ReadUtf8Char(s + i, n - i);
        if (c.cp == kNotUtf8Char) return false;
        bBeyond = true;
        i += c.length;
    }
    return bBeyond;
}

std::string Utf8FromUtf16Bytes(std::string_view bytes, bool bLittleEndian) {
    std::u16string utf16;
    utf16.reserve(bytes.size() / 2);
    // Bytes pair into 16-bit units in the order the mark named; an odd last byte falls outside the
    // loop and is marked below.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned a = Byte(bytes, i), b = Byte(bytes, i + 1);
        utf16 += static_cast<char16_t>(bLittleEndian ? a | b << 8 : a << 8 | b);
    }
    std::string utf8 = Utf8FromUtf16(utf16);
    if (bytes.size() % 2 != 0) utf8 += kReplacementUtf8; // half a unit at the end
    return utf8;
}

bool IsCp932LeadByte(unsigned char c) {
    // A byte in these ranges starts a two-byte character: 0x82 does, 0xA0 does not.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

uint64_t LinesBefore(std::string_view text, size_t nOffset, uint64_t nFirstLine) {
    // Counts the LF bytes before nOffset: with nFirstLine 1 and two LFs before it, the result is
    // 3.
    return nFirstLine + static_cast<uint64_t>(std::count(text.begin(), text.begin() + long(nOffset), '\n'));
}

// The first code page 932 byte of text that decodes to no character.
bool FindUndecodable(std::string_view text, CUnwritableText& where, uint64_t nFirstLine) {
    for (size_t i = 0; i < text.size();) {
        // A lead byte that is the last byte of the text is tried alone; each character is decoded
        // separately, so the first U+FFFD gives its own offset.
        const size_t n = IsCp932LeadByte(Byte(text, i)) && i + 1 < text.size() ? 2 : 1;
        if (Cp932ToUtf8(text.substr(i, n)).find(kReplacementUtf8) != std::string::npos) {
            where = {LinesBefore(text, i, nFirstLine), i, 0, Byte(text, i), true};
            return true;
        }
        i += n;
    }
    return false;
}

// The first character of UTF-8 text that code page 932 has no code for (a malformed byte counts).
bool FindUnencodable(std::string_view text, CUnwritableText& where, uint64_t nFirstLine) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::string one;
    for (size_t i = 0; i < text.size();) {
        const CUtf8Char c = ReadUtf8Char(s + i, text.size() - i);
        if (c.cp == kNotUtf8Char) {
            where = {LinesBefore(text, i, nFirstLine), i, 0, s[i], true};
            return true;
        }
        // Each character goes through the exact converter alone, so the first one without a code
        // is the one reported, with its code point.
        if (!Cp932FromUtf8Exact(text.substr(i, c.length), one)) {
            where = {LinesBefore(text, i, nFirstLine), i, c.cp, 0, false};
            return true;
        }
        i += c.length;
    }
    return false;
}

// Turns every CR LF of out[from, end) into LF.
void DropCrBeforeLf(std::string& out, size_t from) {
    // Compacts in place, with w trailing r; a CR is dropped only when an LF follows it, so
    // "a\r\nb\r" becomes "a\nb\r".
    size_t w = from;
    for (size_t r = from; r < out.size(); ++r) {
        if (out[r] == '\r' && r + 1 < out.size() && out[r + 1] == '\n') continue;
        out[w++] = out[r];
    }
    out.resize(w);
}

} // namespace

FileTextResult TextFromFileBytes(std::string& bytes, CTextFileForm& form) {
    form = {};
    const std::string_view raw = bytes;
    // FF FE marks little-endian UTF-16 and FE FF big-endian; both are turned into UTF-8 with the
    // mark dropped.
    if (raw.size() >= 2 &&
        ((Byte(raw, 0) == 0xFF && Byte(raw, 1) == 0xFE) || (Byte(raw, 0) == 0xFE && Byte(raw, 1) == 0xFF))) {
        bytes = Utf8FromUtf16Bytes(raw.substr(2), Byte(raw, 0) == 0xFF);
        form.encoding = TextEncoding::Utf8;
    } else if (raw.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.erase(0, 3);
        form.encoding = TextEncoding::Utf8;
    } else if (std::memchr(raw.data(), 0, raw.size()) == nullptr && IsUtf8BeyondAscii(raw)) {
        form.encoding = TextEncoding::Utf8;
    }
    // Checked after the UTF-16 conversion, so a zero unit in a UTF-16 file still makes it NotText.
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) return FileTextResult::NotText;

    const size_t lf = bytes.find('\n');
    // Only the first LF decides: without a CR before it the file counts as LF-ended and MakeCrLf
    // runs over the whole text; a file whose first line ends in CR LF is kept as it is.
    if (lf != std::string::npos && (lf == 0 || bytes[lf - 1] != '\r')) {
        form.bLfLineEnds = true;
        MakeCrLf(bytes);
    }
    return FileTextResult::Text;
}

bool AppendFileText(std::string_view text, TextEncoding encoding, const CTextFileForm& form, std::string& out,
                    CUnwritableText& where, uint64_t nFirstLine) {
    // from marks where this call's output begins, so conversion checks and line-end changes touch
    // only the appended part.
    const size_t from = out.size();
    if (encoding == form.encoding) {
        out.append(text);
    } else if (form.encoding == TextEncoding::Utf8) {
        // Room for the worst case is made first, then cut to the length the converter returns.
        out.resize(from + Cp932Utf8Bound(text.size()));
        size_t nConsumed = 0;
        out.resize(from + Cp932ToUtf8(text, out.data() + from, true, nConsumed));
        // Code page 932 has no code for U+FFFD: one in the result stands for a byte that did not
        // decode.
        if (out.find(kReplacementUtf8, from) != std::string::npos) {
            // where is filled by rescanning the input character by character.
            FindUndecodable(text, where, nFirstLine);
            return false;
        }
    } else {
        std::string cp932;
        // The whole text is converted at once; only when that fails is it rescanned to find the
        // first character without a code.
        if (!Cp932FromUtf8Exact(text, cp932)) {
            FindUnencodable(text, where, nFirstLine);
            return false;
        }
        out += cp932;
    }
    // Runs after conversion, on bytes already in the target encoding.
    if (form.bLfLineEnds) DropCrBeforeLf(out, from);
    return true;
}
