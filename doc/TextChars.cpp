#include "TextChars.h"

#include "byte_classes.h"
#include "tolva.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

unsigned char Byte(std::string_view text, size_t n) {
    return static_cast<unsigned char>(text[n]);
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at n and its code point, or 0 when none starts there.
size_t Utf8Sequence(std::string_view text, size_t n, uint32_t* pcp) {
    const unsigned char c = Byte(text, n);
    if (c < 0x80) {
        *pcp = c;
        return 1;
    }
    size_t nLength;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        nLength = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLength = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLength = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (n + nLength > text.size()) return 0;
    const unsigned char second = Byte(text, n + 1);
    if (second < lo || second > hi) return 0;
    uint32_t cp = c & (0x7F >> nLength);
    for (size_t i = 1; i < nLength; ++i) {
        const unsigned char b = Byte(text, n + i);
        if (!IsContinuation(b)) return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    *pcp = cp;
    return nLength;
}

// The start of the run of code page 932 lead bytes that ends just before n: every byte from there
// to n is a lead byte, and a character starts there (the byte before it is no lead byte, so it
// ends a character, alone or as a trail).
size_t LeadRunStart(std::string_view text, size_t n) {
    while (n > 0 && tolva::is_lead(Byte(text, n - 1)))
        --n;
    return n;
}

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
// The separators of the English word rule: white space and punctuation.
bool IsSeparator(unsigned char c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
           (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

int AsciiKind(unsigned char c) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) return 0;
    if (IsSeparator(c) && !(c >= 0x09 && c <= 0x0D) && c != 0x20) return 1;
    return 9;
}

int UnicodeKind(uint32_t cp) {
    if (cp < 0x80) return AsciiKind(static_cast<unsigned char>(cp));
    if (cp >= 0x3041 && cp <= 0x309F) return 4;                   // hiragana
    if ((cp >= 0x30A1 && cp <= 0x30FA) || cp == 0x30FC) return 3; // katakana, the prolonged mark
    if (cp >= 0xFF66 && cp <= 0xFF9F) return 2;                   // half-width katakana
    if (cp >= 0xFF61 && cp <= 0xFF65) return 1;                   // half-width punctuation
    if ((cp >= 0xFF10 && cp <= 0xFF19) || (cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A))
        return 6; // full-width alphanumeric
    if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0x20000 && cp <= 0x3FFFF) || cp == 0x3005)
        return 5; // ideographs and 々
    if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F))
        return 12; // Hangul
    if (cp == 0xA0) return 9;
    // Letters of the Latin, Greek and Cyrillic alphabets go with the ASCII ones.
    if ((cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x3FF) ||
        (cp >= 0x400 && cp <= 0x52F))
        return 0;
    return 7;
}

// Kinds whose characters stand alone as words.
bool StandsAlone(int nKind) {
    return nKind == 1 || nKind == 7 || nKind == 10;
}

// Whether the separator character [nStart, nEnd) joins the alphanumeric characters around it:
// an apostrophe between two letters, any separator between two digits.
bool JoinsWord(std::string_view text, size_t nStart, size_t nEnd) {
    if (nEnd != nStart + 1 || nStart == 0 || nEnd >= text.size()) return false;
    const unsigned char c = Byte(text, nStart);
    if (!IsSeparator(c)) return false;
    const unsigned char before = Byte(text, nStart - 1), after = Byte(text, nEnd);
    if (c == '\'' && IsAsciiLetter(before) && IsAsciiLetter(after)) return true;
    return IsAsciiDigit(before) && IsAsciiDigit(after);
}

} // namespace

size_t CharLength(TextEncoding encoding, std::string_view text, size_t n) {
    if (encoding == TextEncoding::Utf8) {
        uint32_t cp;
        const size_t nLength = Utf8Sequence(text, n, &cp);
        return nLength != 0 ? nLength : 1;
    }
    return tolva::is_lead(Byte(text, n)) && n + 1 < text.size() ? 2 : 1;
}

size_t CharStart(TextEncoding encoding, std::string_view text, size_t n) {
    if (n >= text.size()) return text.size();
    if (encoding == TextEncoding::Utf8) {
        if (!IsContinuation(Byte(text, n))) return n;
        for (size_t nBack = 1; nBack <= 3 && nBack <= n; ++nBack) {
            const size_t nStart = n - nBack;
            if (IsContinuation(Byte(text, nStart))) continue;
            uint32_t cp;
            const size_t nLength = Utf8Sequence(text, nStart, &cp);
            return nStart + nLength > n ? nStart : n;
        }
        return n;
    }
    // Between the start of the lead run and n every byte is a lead byte, so they pair up from there.
    return (n - LeadRunStart(text, n)) % 2 == 0 ? n : n - 1;
}

size_t NextCharBoundary(TextEncoding encoding, std::string_view text, size_t n) {
    const size_t nStart = CharStart(encoding, text, n);
    return nStart + CharLength(encoding, text, nStart);
}

size_t PrevCharBoundary(TextEncoding encoding, std::string_view text, size_t n) {
    return CharStart(encoding, text, n - 1);
}

bool IsCharBoundary(TextEncoding encoding, std::string_view text, size_t n) {
    return n >= text.size() || CharStart(encoding, text, n) == n;
}

int CharKind(TextEncoding encoding, std::string_view text, size_t n) {
    const size_t nLength = CharLength(encoding, text, n);
    if (encoding == TextEncoding::Utf8) {
        uint32_t cp;
        return Utf8Sequence(text, n, &cp) != 0 ? UnicodeKind(cp) : 10;
    }
    if (Byte(text, n) == 0) return 9;
    // The library classifies the character as the first of a string of its own.
    char character[3] = {text[n], nLength == 2 ? text[n + 1] : '\0', '\0'};
    return velk_nthctype(0, character);
}

void WordAt(TextEncoding encoding, std::string_view text, size_t n, size_t* pnStart, size_t* pnEnd) {
    size_t nStart = CharStart(encoding, text, n);
    size_t nEnd = nStart + CharLength(encoding, text, nStart);
    const int nKind = CharKind(encoding, text, nStart);
    *pnStart = nStart;
    *pnEnd = nEnd;
    if (StandsAlone(nKind)) return;

    // Whether the character [a, b) continues the word.
    auto continues = [&](size_t a, size_t b) {
        return CharKind(encoding, text, a) == nKind || (nKind == 0 && JoinsWord(text, a, b));
    };
    while (nEnd < text.size()) {
        const size_t nNext = nEnd + CharLength(encoding, text, nEnd);
        if (!continues(nEnd, nNext)) break;
        nEnd = nNext;
    }
    *pnEnd = nEnd;

    if (encoding == TextEncoding::Utf8) {
        while (nStart > 0) {
            const size_t nPrev = CharStart(encoding, text, nStart - 1);
            if (!continues(nPrev, nStart)) break;
            nStart = nPrev;
        }
        *pnStart = nStart;
        return;
    }
    // Leftwards in code page 932 a run of lead bytes is paired once, from its start, so that a long
    // run costs its length and not its length squared.
    while (nStart > 0) {
        const size_t nRun = LeadRunStart(text, nStart);
        bool bStopped = false;
        for (size_t p = nStart; p >= nRun + 2 && !bStopped; p -= 2) { // pairs of lead bytes
            if (continues(p - 2, p))
                nStart = p - 2;
            else
                bStopped = true;
        }
        if (bStopped || nStart == 0) break;
        const size_t nPrev = CharStart(encoding, text, nStart - 1); // ends in a byte that is no lead
        if (!continues(nPrev, nStart)) break;
        nStart = nPrev;
    }
    *pnStart = nStart;
}

namespace {

void FoldCp932(std::string_view text, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* o = reinterpret_cast<unsigned char*>(out);
    const size_t nSize = text.size();
    for (size_t i = 0; i < nSize;) {
        const unsigned char c = in[i];
        if (tolva::is_lead(c) && i + 1 < nSize) {
            unsigned char t = in[i + 1];
            if (c == 0x82 && t >= 0x81 && t <= 0x9A) t = static_cast<unsigned char>(t - 0x21); // ａ-ｚ
            if (c == 0x83 && t >= 0xBF && t <= 0xD6) t = static_cast<unsigned char>(t - 0x20); // α-ω
            if (c == 0x84 && t >= 0x70 && t <= 0x7E) t = static_cast<unsigned char>(t - 0x30); // а-н
            if (c == 0x84 && t >= 0x80 && t <= 0x91) t = static_cast<unsigned char>(t - 0x31); // о-я
            o[i] = c;
            o[i + 1] = t;
            i += 2;
        } else {
            o[i] = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 0x20) : c;
            ++i;
        }
    }
}

void FoldUtf8(std::string_view text, char* out) {
    const size_t nSize = text.size();
    for (size_t i = 0; i < nSize;) {
        uint32_t cp;
        size_t nLength = Utf8Sequence(text, i, &cp);
        if (nLength == 0) {
            nLength = 1;
            cp = 0xFFFFFFFF;
        }
        std::memmove(out + i, text.data() + i, nLength);
        auto* o = reinterpret_cast<unsigned char*>(out + i);
        if (cp >= 'a' && cp <= 'z') {
            o[0] = static_cast<unsigned char>(cp - 0x20);
        } else if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) || (cp >= 0x3B1 && cp <= 0x3C9) ||
                   (cp >= 0x430 && cp <= 0x44F) || (cp >= 0x450 && cp <= 0x45F) ||
                   (cp >= 0xFF41 && cp <= 0xFF5A)) {
            // The capital has a code point of the same UTF-8 length.
            uint32_t upper = cp == 0x3C2 ? 0x3A3 : cp >= 0x450 && cp <= 0x45F ? cp - 0x50 : cp - 0x20;
            for (size_t k = nLength; k-- > 1;) {
                o[k] = static_cast<unsigned char>(0x80 | (upper & 0x3F));
                upper >>= 6;
            }
            o[0] = static_cast<unsigned char>((nLength == 2 ? 0xC0 : 0xE0) | upper);
        }
        i += nLength;
    }
}

} // namespace

void FoldCase(TextEncoding encoding, std::string_view text, char* out) {
    if (encoding == TextEncoding::Utf8)
        FoldUtf8(text, out);
    else
        FoldCp932(text, out);
}

namespace {

// Whether a code point is a letter of the alphabets that FoldUtf8 folds, in either case.
bool IsCasedUnicode(uint32_t cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
           (cp >= 0xC0 && cp <= 0xFE && cp != 0xD7 && cp != 0xF7) || (cp >= 0x391 && cp <= 0x3A9) ||
           (cp >= 0x3B1 && cp <= 0x3C9) || (cp >= 0x400 && cp <= 0x45F) || (cp >= 0xFF21 && cp <= 0xFF3A) ||
           (cp >= 0xFF41 && cp <= 0xFF5A);
}

// Whether a code page 932 character is a letter that FoldCp932 folds, in either case.
bool IsCasedCp932(unsigned char lead, unsigned char trail) {
    switch (lead) {
    case 0x82:
        return (trail >= 0x60 && trail <= 0x79) || (trail >= 0x81 && trail <= 0x9A);
    case 0x83:
        return (trail >= 0x9F && trail <= 0xB6) || (trail >= 0xBF && trail <= 0xD6);
    case 0x84:
        return (trail >= 0x40 && trail <= 0x60) || (trail >= 0x70 && trail <= 0x91 && trail != 0x7F);
    default:
        return false;
    }
}

// Classes from every letter and its folded form, joined byte by byte (union-find over byte values).
struct CCaseClasses {
    std::array<unsigned char, 256> parent;
    CCaseClasses() {
        for (unsigned i = 0; i < 256; ++i)
            parent[i] = static_cast<unsigned char>(i);
    }
    unsigned char Find(unsigned char b) {
        while (parent[b] != b)
            b = parent[b] = parent[parent[b]];
        return b;
    }
    void Join(std::string_view a, std::string_view b) {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const unsigned char x = Find(static_cast<unsigned char>(a[i])),
                                y = Find(static_cast<unsigned char>(b[i]));
            if (x != y) parent[std::max(x, y)] = std::min(x, y);
        }
    }
    // Joins a character with what FoldCase makes of it.
    void JoinFolded(TextEncoding encoding, const std::string& character) {
        std::string folded(character.size(), '\0');
        FoldCase(encoding, character, folded.data());
        Join(character, folded);
    }
    std::array<unsigned char, 256> Table() {
        std::array<unsigned char, 256> table{};
        for (unsigned i = 0; i < 256; ++i)
            table[i] = Find(static_cast<unsigned char>(i));
        return table;
    }
};

std::array<unsigned char, 256> MakeCaseClasses(TextEncoding encoding) {
    CCaseClasses classes;
    if (encoding == TextEncoding::Cp932) {
        for (unsigned c = 0; c < 0x80; ++c)
            classes.JoinFolded(encoding, std::string(1, static_cast<char>(c)));
        for (unsigned lead = 0x82; lead <= 0x84; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
                classes.JoinFolded(encoding, {static_cast<char>(lead), static_cast<char>(trail)});
    } else {
        for (uint32_t cp = 0; cp < 0x10000; ++cp) {
            if (!IsCasedUnicode(cp)) continue;
            char buffer[4];
            size_t n = 0;
            if (cp < 0x80) {
                buffer[n++] = static_cast<char>(cp);
            } else if (cp < 0x800) {
                buffer[n++] = static_cast<char>(0xC0 | cp >> 6);
                buffer[n++] = static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                buffer[n++] = static_cast<char>(0xE0 | cp >> 12);
                buffer[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                buffer[n++] = static_cast<char>(0x80 | (cp & 0x3F));
            }
            classes.JoinFolded(encoding, std::string(buffer, n));
        }
    }
    return classes.Table();
}

} // namespace

bool HasCase(TextEncoding encoding, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharLength(encoding, text, i);
        if (encoding == TextEncoding::Utf8) {
            uint32_t cp;
            if (Utf8Sequence(text, i, &cp) != 0 && IsCasedUnicode(cp)) return true;
        } else if (n == 2 ? IsCasedCp932(Byte(text, i), Byte(text, i + 1)) : IsAsciiLetter(Byte(text, i))) {
            return true;
        }
        i += n;
    }
    return false;
}

const std::array<unsigned char, 256>& CaseClasses(TextEncoding encoding) {
    static const std::array<unsigned char, 256> s_cp932 = MakeCaseClasses(TextEncoding::Cp932);
    static const std::array<unsigned char, 256> s_utf8 = MakeCaseClasses(TextEncoding::Utf8);
    return encoding == TextEncoding::Utf8 ? s_utf8 : s_cp932;
}
