// Code page 932 and EUC-JP go through glibc's iconv ("CP932", "EUC-JP-MS": the NEC and IBM rows,
// and JIS X 0212 in EUC-JP); ISO-2022-JP is read here, its JIS X 0208 pairs mapped to code page 932
// by the library's arithmetic, so that it reads exactly as the program's JIS conversion does.
#include "ChainCharsets.h"

#include "JisToSjis.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One iconv descriptor per direction and thread, reset before each use.
class CIconv {
public:
    CIconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert these charsets");
    }
    ~CIconv() { iconv_close(m_cd); }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    // Converts bytes; a byte that does not convert calls onBad(out) and is skipped. Returns the
    // number of such bytes.
    template <class OnBad> size_t Convert(std::string_view bytes, std::string& out, OnBad onBad) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        size_t bad = 0;
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        while (inLeft > 0) {
            const size_t at = out.size();
            out.resize(at + inLeft * 4 + 16);
            char* o = out.data() + at;
            size_t oLeft = out.size() - at;
            const size_t r = iconv(m_cd, &in, &inLeft, &o, &oLeft);
            out.resize(out.size() - oLeft);
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) continue;
            ++bad;
            onBad(out);
            ++in;
            --inLeft;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return bad;
    }

private:
    iconv_t m_cd;
};

CIconv& Decoder(Charset charset) {
    switch (charset) {
    case Charset::EucJp: {
        thread_local CIconv cd("UTF-8", "EUC-JP-MS");
        return cd;
    }
    case Charset::Utf16Le: {
        thread_local CIconv cd("UTF-8", "UTF-16LE");
        return cd;
    }
    case Charset::Utf16Be: {
        thread_local CIconv cd("UTF-8", "UTF-16BE");
        return cd;
    }
    default: {
        thread_local CIconv cd("UTF-8", "CP932");
        return cd;
    }
    }
}

CIconv& Encoder(Charset charset) {
    if (charset == Charset::EucJp) {
        thread_local CIconv cd("EUC-JP-MS", "UTF-8");
        return cd;
    }
    thread_local CIconv cd("CP932", "UTF-8");
    return cd;
}

// windows-1252's 0x80-0x9F; the five bytes it leaves undefined read as the C1 controls, as
// Windows reads them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendReplacement(std::string& out) {
    AppendUtf8(kReplacement, out);
}

size_t DecodeUtf8(std::string_view bytes, std::string& out) {
    size_t bad = 0;
    size_t at = 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) at = 3;
    while (at < bytes.size()) {
        // Runs of ASCII go over as they are.
        size_t run = at;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.data() + at, run - at);
        at = run;
        if (at == bytes.size()) break;
        const size_t start = at;
        const char32_t cp = NextCodePoint(bytes, at);
        if (cp == kReplacement && !(at - start == 3 && bytes.substr(start, 3) == "\xEF\xBF\xBD")) ++bad;
        AppendUtf8(cp, out);
    }
    return bad;
}

// ISO-2022-JP with half-width katakana (ESC ( I, and SO/SI) and JIS X 0212 (ESC $ ( D).
size_t DecodeIso2022Jp(std::string_view bytes, std::string& out) {
    enum class Mode { Ascii, Kanji, Kana, Supplement } mode = Mode::Ascii;
    bool bShifted = false; // SO: half-width katakana until SI
    std::string sjis;      // code page 932 bytes waiting to be decoded
    size_t bad = 0;
    auto flush = [&] {
        if (sjis.empty()) return;
        bad += Decoder(Charset::Cp932).Convert(sjis, out, AppendReplacement);
        sjis.clear();
    };
    auto badByte = [&] {
        flush();
        AppendReplacement(out);
        ++bad;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c == 0x1B) {
            const std::string_view rest = bytes.substr(i + 1, 3);
            if (rest.starts_with("$B") || rest.starts_with("$@")) {
                mode = Mode::Kanji;
                i += 3;
            } else if (rest.starts_with("$(D")) {
                mode = Mode::Supplement;
                i += 4;
            } else if (rest.starts_with("(B") || rest.starts_with("(J")) {
                mode = Mode::Ascii;
                i += 3;
            } else if (rest.starts_with("(I")) {
                mode = Mode::Kana;
                i += 3;
            } else {
                badByte();
                ++i;
            }
            continue;
        }
        if (c == 0x0E || c == 0x0F) {
            bShifted = c == 0x0E;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // Each line starts in ASCII.
            mode = Mode::Ascii;
            bShifted = false;
            sjis.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (c >= 0x80) {
            badByte();
            ++i;
            continue;
        }
        if ((mode == Mode::Kana || bShifted) && c >= 0x21 && c <= 0x5F) {
            sjis.push_back(static_cast<char>(c + 0x80));
            ++i;
            continue;
        }
        if ((mode == Mode::Kanji || mode == Mode::Supplement) && c >= 0x21 && c <= 0x7E) {
            if (i + 1 >= n || p[i + 1] < 0x21 || p[i + 1] > 0x7E) {
                badByte();
                ++i;
                continue;
            }
            if (mode == Mode::Kanji) {
                const unsigned code = tolva::JisToSjis(static_cast<unsigned>(c) << 8 | p[i + 1]);
                sjis.push_back(static_cast<char>(code >> 8));
                sjis.push_back(static_cast<char>(code & 0xFF));
            } else {
                flush();
                const char euc[3] = {static_cast<char>(0x8F), static_cast<char>(c | 0x80),
                                     static_cast<char>(p[i + 1] | 0x80)};
                bad += Decoder(Charset::EucJp).Convert({euc, 3}, out, AppendReplacement) ? 1 : 0;
            }
            i += 2;
            continue;
        }
        sjis.push_back(static_cast<char>(c));
        ++i;
    }
    flush();
    return bad;
}

// Piece by piece between the holes; each piece must come back exactly when decoded.
bool EncodeIconv(Charset charset, std::string_view text, std::string& out, bool bHoles) {
    size_t from = 0;
    std::string back;
    for (;;) {
        size_t hole = bHoles ? text.find("\xEF\xBF\xBD", from) : std::string_view::npos;
        const std::string_view piece = text.substr(from, hole == std::string_view::npos ? hole : hole - from);
        const size_t at = out.size();
        bool bFailed = false;
        Encoder(charset).Convert(piece, out, [&](std::string&) { bFailed = true; });
        if (bFailed) return false;
        back.clear();
        if (DecodeCharset(charset, std::string_view(out).substr(at), back) != 0 || back != piece)
            return false;
        if (hole == std::string_view::npos) return true;
        out.push_back(static_cast<char>(0xFF));
        from = hole + 3;
    }
}

bool EncodeSingleByte(Charset charset, std::string_view text, std::string& out, bool bHoles) {
    for (size_t at = 0; at < text.size();) {
        const char32_t cp = NextCodePoint(text, at);
        if (cp == kReplacement && bHoles) {
            out.push_back(static_cast<char>(0xFF));
            continue;
        }
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (charset == Charset::Latin1 && cp < 0xA0) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (charset != Charset::Windows1252) return false;
        size_t i = 0;
        while (i < kWindows1252High.size() && kWindows1252High[i] != cp)
            ++i;
        if (i == kWindows1252High.size()) return false;
        out.push_back(static_cast<char>(0x80 + i));
    }
    return true;
}

bool EncodeCp932WithSingles(std::string_view text, std::string& out, bool bHoles) {
    size_t from = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t cp = NextCodePoint(text, at);
        int single = -1;
        if (cp == 0x80) single = 0x80;
        if (cp == 0xF8F0) single = 0xA0;
        if (cp >= 0xF8F1 && cp <= 0xF8F3) single = static_cast<int>(0xFD + (cp - 0xF8F1));
        if (single < 0) continue;
        if (!EncodeIconv(Charset::Cp932, text.substr(from, start - from), out, bHoles)) return false;
        out.push_back(static_cast<char>(single));
        from = at;
    }
    return EncodeIconv(Charset::Cp932, text.substr(from), out, bHoles);
}

} // namespace

std::string_view CharsetName(Charset charset) noexcept {
    switch (charset) {
    case Charset::Iso2022Jp:
        return "iso-2022-jp";
    case Charset::Cp932:
        return "cp932";
    case Charset::EucJp:
        return "euc-jp";
    case Charset::Utf8:
        return "utf-8";
    case Charset::Utf16Le:
        return "utf-16le";
    case Charset::Utf16Be:
        return "utf-16be";
    case Charset::Latin1:
        return "iso-8859-1";
    case Charset::Windows1252:
        return "windows-1252";
    }
    return "";
}

char32_t NextCodePoint(std::string_view text, size_t& at) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    const unsigned char c = p[at];
    if (c < 0x80) {
        ++at;
        return c;
    }
    size_t len;
    char32_t cp;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + len > n) {
        ++at;
        return kReplacement;
    }
    for (size_t k = 1; k < len; ++k) {
        const unsigned char t = p[at + k];
        if ((t & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        cp = cp << 6 | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += len;
    return cp;
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t DecodeCharset(Charset charset, std::string_view bytes, std::string& out) {
    switch (charset) {
    case Charset::Utf8:
        return DecodeUtf8(bytes, out);
    case Charset::Iso2022Jp:
        return DecodeIso2022Jp(bytes, out);
    case Charset::Latin1:
    case Charset::Windows1252:
        for (const char b : bytes) {
            const auto c = static_cast<unsigned char>(b);
            AppendUtf8(charset == Charset::Windows1252 && c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80]
                                                                                : c,
                       out);
        }
        return 0;
    case Charset::Utf16Le:
    case Charset::Utf16Be: {
        const bool bBom = bytes.size() >= 2 && (charset == Charset::Utf16Le ? bytes.starts_with("\xFF\xFE")
                                                                            : bytes.starts_with("\xFE\xFF"));
        if (bBom) bytes.remove_prefix(2);
        return Decoder(charset).Convert(bytes, out, AppendReplacement);
    }
    case Charset::Cp932:
    case Charset::EucJp:
        return Decoder(charset).Convert(bytes, out, AppendReplacement);
    }
    return 0;
}

bool EncodeCharset(Charset charset, std::string_view text, std::string& out, bool bHoles) {
    switch (charset) {
    case Charset::Latin1:
    case Charset::Windows1252:
        return EncodeSingleByte(charset, text, out, bHoles);
    case Charset::Utf8:
        out.append(text);
        return true;
    case Charset::Cp932:
        // Windows reads the single bytes 0x80, 0xA0 and 0xFD-0xFF that code page 932 leaves
        // undefined as U+0080, U+F8F0 and U+F8F1-U+F8F3; mojibake made there holds them.
        return EncodeCp932WithSingles(text, out, bHoles);
    case Charset::EucJp:
        return EncodeIconv(charset, text, out, bHoles);
    default:
        return false;
    }
}
