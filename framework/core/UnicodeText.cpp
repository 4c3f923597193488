/*
 * Converts between the program's byte text (code page 932 or UTF-8) and UTF-16, and normalises
 * line ends. Incoming Unicode is first tried as exact code page 932 and falls back to UTF-8.
 * Outgoing bytes are decoded by their encoding, and may drop the CR of each CR LF. Decoding steps
 * one byte past anything that starts no character and emits U+FFFD for it. The CR LF helpers share
 * one rule: an LF is bare when it is the first byte or its previous byte is not CR. So CountBareLf
 * gives exactly the room that CopyWithCrLf and SpreadCrLf fill.
 */
#include "UnicodeText.h"

#include "Cp932.h"
#include "Utf8Char.h"

#include <cstdint>
#include <cstring>
#include <string.h> // memrchr

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The character of valid UTF-8 at s[i] (moving i past it), or U+FFFD for one byte that starts none.
uint32_t NextUtf8(const unsigned char* s, size_t n, size_t& i) noexcept {
    // ReadUtf8Char needs at least one byte, which callers ensure by looping only while i < n. On
    // failure, i moves one byte even when c.length is longer, so each byte of a malformed sequence
    // yields its own U+FFFD.
    const CUtf8Char c = ReadUtf8Char(s + i, n - i);
    if (c.cp == kNotUtf8Char) {
        ++i;
        return kReplacement;
    }
    i += c.length;
    return c.cp;
}

void PutUtf16(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Example: U+1F600 becomes 0xF600 here. The high unit is 0xD800 + 0x3D = 0xD83D and the
        // low unit is 0xDC00 + 0x200 = 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Callers pass only decoded code points or U+FFFD, never a surrogate. Example: U+00E9 gives
// 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
void PutUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Turns every CR LF of out[from, end) into LF.
void DropCrBeforeLf(std::u16string& out, size_t from) {
    // This compacts in place, with w trailing r. A CR is dropped only when an LF follows it, so a
    // CR at the very end stays. Units before `from` are never looked at.
    size_t w = from;
    for (size_t r = from; r < out.size(); ++r) {
        if (out[r] == u'\r' && r + 1 < out.size() && out[r + 1] == u'\n') continue;
        out[w++] = out[r];
    }
    out.resize(w);
}

} // namespace

TextEncoding BytesFromUtf16(std::u16string_view text, std::string& out) {
    // The exact code page 932 attempt comes first. Only when some character does not fit is out
    // rebuilt as UTF-8.
    if (Cp932FromUtf16Exact(text, out)) return TextEncoding::Cp932;
    out = Utf8FromUtf16(text);
    return TextEncoding::Utf8;
}

TextEncoding BytesFromUtf8(std::string_view text, std::string& out) {
    if (Cp932FromUtf8Exact(text, out)) return TextEncoding::Cp932;
    // Clearing here makes out hold only the UTF-8 result, whatever the code page 932 attempt left
    // in it.
    out.clear();
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        // Characters go over as they are; a byte that starts none becomes U+FFFD.
        const size_t from = i;
        const uint32_t cp = NextUtf8(s, text.size(), i);
        // A U+FFFD that was in the input spans three bytes, so one consumed byte means a bad byte.
        // Valid sequences are copied byte for byte.
        if (cp == kReplacement && i - from == 1)
            PutUtf8(out, kReplacement);
        else
            out.append(text.data() + from, i - from);
    }
    return TextEncoding::Utf8;
}

size_t CountBareLf(std::string_view text) noexcept {
    size_t nBare = 0;
    for (const char *p = text.data(), *end = p + text.size();;) {
        const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (!lf) break;
        const char* at = static_cast<const char*>(lf);
        // An LF at offset 0 has no CR before it. Example: "a\nb\r\n" counts 1.
        if (at == text.data() || at[-1] != '\r') ++nBare;
        p = at + 1;
    }
    return nBare;
}

char* CopyWithCrLf(std::string_view text, char* out) noexcept {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        std::memcpy(out, p, static_cast<size_t>(stop - p));
        out += stop - p;
        if (!lf) break;
        // Example: "a\nb" becomes "a\r\nb", while an existing "\r\n" is copied unchanged.
        if (stop == text.data() || stop[-1] != '\r') *out++ = '\r';
        *out++ = '\n';
        p = stop + 1;
    }
    return out;
}

// Working from the back means no byte is overwritten before it moves. Each bare LF closes the gap
// between w and r by one, and when nBare reaches 0, w equals r and the prefix is already in place.
// Example: "a\nb" with room for 4 bytes: "b" moves to offset 3, then LF to 2 and CR to 1, giving
// "a\r\nb".
void SpreadCrLf(char* text, size_t nLength, size_t nBare) noexcept {
    // r reads backwards from the end of the bytes, w writes backwards from the end of the room.
    char* r = text + nLength;
    char* w = r + nBare;
    while (nBare != 0) {
        // There is one: a bare LF is left.
        char* const at = static_cast<char*>(memrchr(text, '\n', static_cast<size_t>(r - text)));
        // These are the bytes between this LF and the part already moved.
        const size_t nAfter = static_cast<size_t>(r - at - 1);
        w -= nAfter;
        std::memmove(w, at + 1, nAfter);
        *--w = '\n';
        // An LF that already has its CR moves without an insertion and does not lower nBare.
        if (at == text || at[-1] != '\r') {
            *--w = '\r';
            --nBare;
        }
        r = at;
    }
}

// Counting first lets the string grow once, after which one backward pass fills it.
void MakeCrLf(std::string& text) {
    const size_t nBare = CountBareLf(text);
    if (nBare == 0) return;
    const size_t nLength = text.size();
    text.resize(nLength + nBare);
    SpreadCrLf(text.data(), nLength, nBare);
}

void AppendUtf16(std::string_view bytes, TextEncoding encoding, bool bLfLineEnds, std::u16string& out) {
    const size_t from = out.size();
    if (encoding == TextEncoding::Cp932) {
        out += Cp932ToUtf16(bytes);
    } else {
        // Each UTF-8 byte yields at most one UTF-16 unit, because a 4-byte character gives two.
        out.reserve(out.size() + bytes.size());
        const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
        for (size_t i = 0; i < bytes.size();)
            PutUtf16(out, NextUtf8(s, bytes.size(), i));
    }
    // Only the units appended by this call are touched.
    if (bLfLineEnds) DropCrBeforeLf(out, from);
}

std::u16string Utf16FromBytes(std::string_view bytes, TextEncoding encoding, bool bLfLineEnds) {
    std::u16string out;
    AppendUtf16(bytes, encoding, bLfLineEnds, out);
    return out;
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
    return Utf16FromBytes(utf8, TextEncoding::Utf8);
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    // A BMP unit needs at most 3 bytes, and a surrogate pair needs 4 bytes for its 2 units.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t cp = utf16[i];
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = kReplacement; // an unpaired surrogate
        }
        PutUtf8(out, cp);
    }
    return out;
}
