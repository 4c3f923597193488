// Tables taken from iconv at first use: iconv costs a call per character and substitutes nothing,
// while one table look-up per character keeps drawing and vuxconv cheap. Each direction is built
// the first time it is needed.
#include "Cp932.h"

#include "Utf8Char.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A decoded character as its UTF-8 bytes (lowest byte first); the top byte holds their count in
// its low half and the count of CP932 bytes it took in its high half.
using Packed = uint32_t;
constexpr Packed kInvalid = 0;        // does not decode
constexpr Packed kLead = 0xFF000000u; // alone: waits for a trail byte
constexpr Packed kOneByte = 0x10000000u;
constexpr Packed kTwoBytes = 0x20000000u;

constexpr Packed Pack(uint32_t cp) noexcept {
    if (cp < 0x80) return kOneByte | 1u << 24 | cp;
    if (cp < 0x800) return kOneByte | 2u << 24 | (0x80u | (cp & 0x3F)) << 8 | (0xC0u | cp >> 6);
    return kOneByte | 3u << 24 | (0x80u | (cp & 0x3F)) << 16 | (0x80u | ((cp >> 6) & 0x3F)) << 8 |
           (0xE0u | cp >> 12);
}
constexpr Packed kReplacement = Pack(0xFFFD);

// What a byte means alone, and what it means followed by another byte: its two-byte character,
// or else the one-byte character it is alone (a lead byte without its trail is U+FFFD).
struct DecodeTables {
    Packed single[256];
    Packed pair[256 * 256]; // byte << 8 | next byte
    bool bAsciiSame;        // bytes below 0x80 decode to themselves
};

// BMP code point -> CP932 code (one byte below 0x100, else lead << 8 | trail); 0: no code.
struct EncodeTables {
    uint16_t code[0x10000];
    uint64_t exact[0x10000 / 64]; // bit set: the code decodes back to the code point
    bool bAsciiExact;             // every code point below 0x80 is its own byte

    bool Exact(uint32_t cp) const noexcept { return cp < 0x10000 && (exact[cp >> 6] >> (cp & 63) & 1); }
};

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) throw Cp932Unavailable();
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts all of in; false when iconv refuses it (errno tells why) or leaves some of it.
    bool Convert(const char* in, size_t inLength, char* out, size_t& outLength) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        char* dst = out;
        size_t room = outLength;
        if (iconv(m_cd, &src, &inLength, &dst, &room) == static_cast<size_t>(-1) || inLength != 0)
            return false;
        if (iconv(m_cd, nullptr, nullptr, &dst, &room) == static_cast<size_t>(-1)) return false;
        outLength = static_cast<size_t>(dst - out);
        return true;
    }

private:
    iconv_t m_cd;
};

// One UTF-8 character of up to three bytes, or kInvalid.
Packed PackUtf8(const char* s, size_t n) noexcept {
    if (n == 0 || n > 3) return kInvalid;
    const auto lead = static_cast<unsigned char>(s[0]);
    const size_t announced = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (n != announced) return kInvalid;
    Packed p = kOneByte | static_cast<Packed>(n) << 24;
    for (size_t i = 0; i < n; ++i)
        p |= static_cast<Packed>(static_cast<unsigned char>(s[i])) << (8 * i);
    return p;
}

std::unique_ptr<DecodeTables> BuildDecodeTables() {
    auto t = std::make_unique<DecodeTables>();
    std::memset(t.get(), 0, sizeof(DecodeTables));
    Iconv decode("UTF-8", "CP932");
    char out[16];
    for (unsigned b = 0; b < 256; ++b) {
        const char in[1] = {static_cast<char>(b)};
        size_t n = sizeof out;
        if (decode.Convert(in, 1, out, n))
            t->single[b] = PackUtf8(out, n);
        else if (errno == EINVAL)
            t->single[b] = kLead;
    }
    t->bAsciiSame = true;
    for (unsigned b = 0; b < 0x80; ++b)
        t->bAsciiSame = t->bAsciiSame && t->single[b] == Pack(b);
    for (unsigned b = 0; b < 0x100; ++b) {
        Packed* row = t->pair + (b << 8);
        const Packed alone = t->single[b] == kLead || t->single[b] == kInvalid ? kReplacement : t->single[b];
        for (unsigned next = 0; next < 256; ++next)
            row[next] = alone;
        if (t->single[b] != kLead) continue;
        for (unsigned next = 0; next < 256; ++next) {
            const char in[2] = {static_cast<char>(b), static_cast<char>(next)};
            size_t n = sizeof out;
            if (!decode.Convert(in, 2, out, n)) continue;
            const Packed p = PackUtf8(out, n);
            if (p != kInvalid) row[next] = (p & ~kOneByte) | kTwoBytes;
        }
    }
    return t;
}

const DecodeTables& GetDecodeTables();
uint32_t Unpack(Packed p) noexcept;

std::unique_ptr<EncodeTables> BuildEncodeTables() {
    auto t = std::make_unique<EncodeTables>();
    std::memset(t.get(), 0, sizeof(EncodeTables));
    // Every code point is asked: a few characters encode to a code that decodes to another one.
    Iconv encode("CP932", "UTF-8");
    for (uint32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const Packed p = Pack(cp);
        const char in[3] = {static_cast<char>(p), static_cast<char>(p >> 8), static_cast<char>(p >> 16)};
        char out[8];
        size_t n = sizeof out;
        if (!encode.Convert(in, (p >> 24) & 0x0F, out, n)) continue;
        if (n == 1)
            t->code[cp] = static_cast<unsigned char>(out[0]);
        else if (n == 2)
            t->code[cp] = static_cast<uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                static_cast<unsigned char>(out[1]));
    }
    // A code fits when it decodes to the very code point it was made from.
    const DecodeTables& d = GetDecodeTables();
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        const uint16_t code = t->code[cp];
        Packed p;
        if (cp == 0)
            p = d.single[0];
        else if (code == 0)
            continue;
        else if (code < 0x100)
            p = d.single[code];
        else
            p = d.pair[code];
        if (p != kInvalid && p != kLead && Unpack(p) == cp) t->exact[cp >> 6] |= uint64_t{1} << (cp & 63);
    }
    t->bAsciiExact = true;
    for (uint32_t cp = 0; cp < 0x80; ++cp)
        t->bAsciiExact = t->bAsciiExact && t->Exact(cp) && t->code[cp] == cp;
    return t;
}

const DecodeTables& GetDecodeTables() {
    static std::once_flag once;
    static std::unique_ptr<DecodeTables> tables;
    std::call_once(once, [] { tables = BuildDecodeTables(); });
    return *tables;
}

const EncodeTables& GetEncodeTables() {
    static std::once_flag once;
    static std::unique_ptr<EncodeTables> tables;
    std::call_once(once, [] { tables = BuildEncodeTables(); });
    return *tables;
}

// Writes the UTF-8 bytes; the fourth byte stored is garbage that the next character overwrites
// (or the slack of Cp932Utf8Bound takes).
inline void Put(char*& out, Packed p) noexcept {
    std::memcpy(out, &p, 4);
    out += (p >> 24) & 0x0F;
}

// Decodes the character at in[i]; advances i past it. A zero stands in for the byte after the end,
// which makes no pair.
inline Packed DecodeOne(const DecodeTables& t, const unsigned char* in, size_t n, size_t& i) noexcept {
    const Packed p = t.pair[in[i] << 8 | (i + 1 < n ? in[i + 1] : 0u)];
    i += p >> 28;
    return p;
}

// The code point of a packed character.
uint32_t Unpack(Packed p) noexcept {
    const uint32_t b0 = p & 0xFF, b1 = (p >> 8) & 0x3F, b2 = (p >> 16) & 0x3F;
    switch ((p >> 24) & 0x0F) {
    case 1:
        return b0;
    case 2:
        return (b0 & 0x1F) << 6 | b1;
    default:
        return (b0 & 0x0F) << 12 | b1 << 6 | b2;
    }
}

// Appends the CP932 form of a code point, or "?".
inline void PutCode(std::string& out, uint32_t cp, const EncodeTables& t) {
    if (cp == 0) {
        out += '\0';
        return;
    }
    const uint16_t code = cp < 0x10000 ? t.code[cp] : 0;
    if (code == 0) {
        out += '?';
    } else if (code < 0x100) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

} // namespace

size_t Cp932ToUtf8(std::string_view cp932, char* out, bool bFinal, size_t& consumed) {
    const DecodeTables& t = GetDecodeTables();
    const auto* in = reinterpret_cast<const unsigned char*>(cp932.data());
    const size_t n = cp932.size();
    char* const start = out;
    size_t i = 0;
    // Every byte but the last has one after it: one look-up covers a one- or two-byte character.
    while (i + 1 < n) {
        uint16_t two;
        std::memcpy(&two, in + i, 2);
        const Packed p = t.pair[__builtin_bswap16(two)];
#if defined(__SSE2__)
        if (in[i] < 0x80 && t.bAsciiSame && n - i >= 16) {
            // A run of ASCII, sixteen bytes at a time.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            const unsigned k = high ? static_cast<unsigned>(__builtin_ctz(high)) : 16u;
            i += k;
            out += k;
            continue;
        }
#endif
        Put(out, p);
        i += p >> 28;
    }
    if (i < n && (bFinal || t.single[in[i]] != kLead)) Put(out, DecodeOne(t, in, n, i));
    consumed = i; // short of the end only by a lead byte whose trail is in the next chunk
    return static_cast<size_t>(out - start);
}

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out(Cp932Utf8Bound(cp932.size()), '\0');
    size_t consumed = 0;
    out.resize(Cp932ToUtf8(cp932, out.data(), true, consumed));
    return out;
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
    const DecodeTables& t = GetDecodeTables();
    const auto* in = reinterpret_cast<const unsigned char*>(cp932.data());
    const size_t n = cp932.size();
    std::u16string out;
    out.reserve(n);
    for (size_t i = 0; i < n;)
        out += static_cast<char16_t>(Unpack(DecodeOne(t, in, n, i)));
    return out;
}

std::string Cp932FromUtf8(std::string_view utf8) {
    const EncodeTables& t = GetEncodeTables();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned b = s[i];
        if (b < 0x80) {
            PutCode(out, b, t);
            ++i;
            continue;
        }
        // A malformed sequence is skipped as far as it went: one "?" for all of it.
        const CUtf8Char c = ReadUtf8Char(s + i, n - i);
        i += c.length;
        if (c.cp != kNotUtf8Char)
            PutCode(out, c.cp, t);
        else
            out += '?';
    }
    return out;
}

namespace {

// Writes the code of a code point that fits; false when it does not.
inline bool PutExact(char*& w, uint32_t cp, const EncodeTables& t) noexcept {
    if (!t.Exact(cp)) return false;
    const uint16_t code = t.code[cp];
    if (code < 0x100) {
        *w++ = static_cast<char>(code);
    } else {
        *w++ = static_cast<char>(code >> 8);
        *w++ = static_cast<char>(code & 0xFF);
    }
    return true;
}

} // namespace

char* Cp932FromUtf16Exact(std::u16string_view utf16, char* out) {
    const EncodeTables& t = GetEncodeTables();
    char* w = out;
    for (const char16_t u : utf16) {
        if (u < 0x80 && t.bAsciiExact) {
            *w++ = static_cast<char>(u);
            continue;
        }
        // A surrogate has no code: a pair stands for a character beyond code page 932.
        if (!PutExact(w, u, t)) return nullptr;
    }
    return w;
}

bool Cp932FromUtf16Exact(std::u16string_view utf16, std::string& out) {
    out.resize(utf16.size() * 2);
    char* const end = Cp932FromUtf16Exact(utf16, out.data());
    if (!end) return false;
    out.resize(static_cast<size_t>(end - out.data()));
    return true;
}

bool Cp932FromUtf8Exact(std::string_view utf8, std::string& out) {
    const EncodeTables& t = GetEncodeTables();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    out.resize(n); // a character never takes more bytes in code page 932 than in UTF-8
    char* const start = out.data();
    char* w = start;
    size_t i = 0;
    while (i < n) {
        const unsigned b = s[i];
        if (b < 0x80 && t.bAsciiExact) {
            *w++ = static_cast<char>(b);
            ++i;
            continue;
        }
        // Anything that is not a character of the BMP (a malformed sequence, a surrogate, a
        // four-byte character) does not fit.
        const CUtf8Char c = ReadUtf8Char(s + i, n - i);
        if (c.cp == kNotUtf8Char) return false;
        const uint32_t cp = c.cp;
        i += c.length;
        if (!PutExact(w, cp, t)) return false;
    }
    out.resize(static_cast<size_t>(w - start));
    return true;
}

std::string Cp932FromUtf16(std::u16string_view utf16) {
    const EncodeTables& t = GetEncodeTables();
    std::string out;
    out.reserve(utf16.size() * 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t cp = utf16[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            out += '?'; // an unpaired surrogate
            continue;
        }
        PutCode(out, cp, t);
    }
    return out;
}
