// Tables taken from iconv once, at first use: iconv itself costs a call per character and has no
// substitution of its own, while a table lookup per character keeps drawing and vuxconv cheap.
#include "Cp932.h"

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

// A decoded character as its UTF-8 bytes (lowest byte first) with the byte count in the top byte.
using Packed = uint32_t;
constexpr Packed kInvalid = 0;          // does not decode
constexpr Packed kLead = 0xFF000000u;   // single-byte table only: needs a trail byte

constexpr Packed Pack(uint32_t cp) noexcept
{
    if (cp < 0x80) return 1u << 24 | cp;
    if (cp < 0x800) return 2u << 24 | (0x80u | (cp & 0x3F)) << 8 | (0xC0u | cp >> 6);
    return 3u << 24 | (0x80u | (cp & 0x3F)) << 16 | (0x80u | ((cp >> 6) & 0x3F)) << 8 | (0xE0u | cp >> 12);
}
constexpr Packed kReplacement = Pack(0xFFFD);

struct Tables {
    Packed single[256];
    Packed pair[128 * 256];   // (lead - 0x80) << 8 | trail
    uint16_t code[0x10000];   // BMP code point -> CP932 code (one byte below 0x100); 0: no code
};

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) throw Cp932Unavailable();
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts all of in; returns false (and out untouched) when iconv refuses or needs more input.
    bool Convert(const char* in, size_t inLength, char* out, size_t& outLength)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        char* dst = out;
        size_t room = outLength;
        if (iconv(m_cd, &src, &inLength, &dst, &room) == static_cast<size_t>(-1) || inLength != 0) return false;
        if (iconv(m_cd, nullptr, nullptr, &dst, &room) == static_cast<size_t>(-1)) return false;
        outLength = static_cast<size_t>(dst - out);
        return true;
    }
    int LastError() const noexcept { return errno; }

private:
    iconv_t m_cd;
};

// One UTF-8 character, or kInvalid.
Packed PackUtf8(const char* s, size_t n) noexcept
{
    if (n == 0 || n > 3) return kInvalid;
    const auto lead = static_cast<unsigned char>(s[0]);
    const size_t announced = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (n != announced) return kInvalid;
    Packed p = static_cast<Packed>(n) << 24;
    for (size_t i = 0; i < n; ++i) p |= static_cast<Packed>(static_cast<unsigned char>(s[i])) << (8 * i);
    return p;
}

std::unique_ptr<Tables> BuildTables()
{
    auto t = std::make_unique<Tables>();
    std::memset(t.get(), 0, sizeof(Tables));
    {
        Iconv decode("UTF-8", "CP932");
        char out[16];
        for (unsigned b = 0; b < 256; ++b) {
            const char in[1] = {static_cast<char>(b)};
            size_t n = sizeof out;
            if (decode.Convert(in, 1, out, n))
                t->single[b] = PackUtf8(out, n);
            else if (decode.LastError() == EINVAL)
                t->single[b] = kLead;
        }
        for (unsigned lead = 0x80; lead < 0x100; ++lead) {
            if (t->single[lead] != kLead) continue;
            for (unsigned trail = 0; trail < 256; ++trail) {
                const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                size_t n = sizeof out;
                if (decode.Convert(in, 2, out, n)) t->pair[(lead - 0x80) << 8 | trail] = PackUtf8(out, n);
            }
        }
    }
    {
        // Every code point is asked: a few characters encode to a code that decodes to another one.
        Iconv encode("CP932", "UTF-8");
        for (uint32_t cp = 1; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp < 0xE000) continue;
            const Packed p = Pack(cp);
            const char in[3] = {static_cast<char>(p), static_cast<char>(p >> 8), static_cast<char>(p >> 16)};
            char out[8];
            size_t n = sizeof out;
            if (!encode.Convert(in, p >> 24, out, n)) continue;
            if (n == 1)
                t->code[cp] = static_cast<unsigned char>(out[0]);
            else if (n == 2)
                t->code[cp] = static_cast<uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                    static_cast<unsigned char>(out[1]));
        }
    }
    return t;
}

const Tables& GetTables()
{
    static std::once_flag once;
    static std::unique_ptr<Tables> tables;
    std::call_once(once, [] { tables = BuildTables(); });
    return *tables;
}

inline void Put(char*& out, Packed p) noexcept
{
    const uint32_t bytes = p & 0xFFFFFFu;
    std::memcpy(out, &bytes, 4); // the slack of Cp932Utf8Bound takes the fourth byte
    out += p >> 24;
}

// Appends one CP932 code (a byte below 0x100, else two) or "?".
inline void PutCode(std::string& out, uint32_t cp, const Tables& t)
{
    if (cp == 0) {
        out += '\0';
        return;
    }
    const uint16_t code = cp < 0x10000 ? t.code[cp] : 0;
    if (code == 0)
        out += '?';
    else if (code < 0x100)
        out += static_cast<char>(code);
    else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

// The code point of a packed UTF-8 character.
inline uint32_t Unpack(Packed p) noexcept
{
    const uint32_t b0 = p & 0xFF, b1 = (p >> 8) & 0x3F, b2 = (p >> 16) & 0x3F;
    switch (p >> 24) {
    case 1: return b0;
    case 2: return (b0 & 0x1F) << 6 | b1;
    default: return (b0 & 0x0F) << 12 | b1 << 6 | b2;
    }
}

// Decodes one CP932 character at in[i]; returns its packed form and advances i.
inline Packed DecodeOne(const Tables& t, const unsigned char* in, size_t n, size_t& i) noexcept
{
    const Packed s = t.single[in[i]];
    if (s != kLead) {
        ++i;
        return s == kInvalid ? kReplacement : s;
    }
    if (i + 1 < n) {
        const Packed d = t.pair[(in[i] - 0x80u) << 8 | in[i + 1]];
        if (d != kInvalid) {
            i += 2;
            return d;
        }
    }
    ++i; // a lead byte without a trail that completes it: only the lead byte is replaced
    return kReplacement;
}

} // namespace

size_t Cp932ToUtf8(std::string_view cp932, char* out, bool bFinal, size_t& consumed)
{
    const Tables& t = GetTables();
    const auto* in = reinterpret_cast<const unsigned char*>(cp932.data());
    const size_t n = cp932.size();
    char* const start = out;
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Runs of ASCII go sixteen bytes at a time.
        if (in[i] < 0x80 && n - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            const unsigned k = high ? static_cast<unsigned>(__builtin_ctz(high)) : 16u;
            i += k;
            out += k;
            continue;
        }
#endif
        if (!bFinal && i + 1 == n && t.single[in[i]] == kLead) break; // its trail is in the next chunk
        Put(out, DecodeOne(t, in, n, i));
    }
    consumed = i;
    return static_cast<size_t>(out - start);
}

std::string Cp932ToUtf8(std::string_view cp932)
{
    std::string out(Cp932Utf8Bound(cp932.size()), '\0');
    size_t consumed = 0;
    out.resize(Cp932ToUtf8(cp932, out.data(), true, consumed));
    return out;
}

std::u16string Cp932ToUtf16(std::string_view cp932)
{
    const Tables& t = GetTables();
    const auto* in = reinterpret_cast<const unsigned char*>(cp932.data());
    const size_t n = cp932.size();
    std::u16string out;
    out.reserve(n);
    for (size_t i = 0; i < n;) out += static_cast<char16_t>(Unpack(DecodeOne(t, in, n, i)));
    return out;
}

std::string Cp932FromUtf8(std::string_view utf8)
{
    const Tables& t = GetTables();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned b = s[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The length a lead byte announces and the range its first continuation byte must lie in;
        // this rejects overlong forms, surrogates and code points past U+10FFFF.
        size_t need;
        unsigned lo = 0x80, hi = 0xBF;
        uint32_t cp;
        if (b >= 0xC2 && b <= 0xDF) { need = 1; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) {
            need = 2; cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3; cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            out += '?'; // a stray continuation byte or a byte that never starts a character
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (size_t k = 0; k < need; ++k, ++j) {
            const unsigned c = j < n ? s[j] : 0;
            if (j >= n || c < (k == 0 ? lo : 0x80u) || c > (k == 0 ? hi : 0xBFu)) {
                ok = false;
                break;
            }
            cp = cp << 6 | (c & 0x3F);
        }
        i = j; // a bad sequence is skipped as far as it went: one "?" for all of it
        if (!ok) {
            out += '?';
            continue;
        }
        PutCode(out, cp, t);
    }
    return out;
}

std::string Cp932FromUtf16(std::u16string_view utf16)
{
    const Tables& t = GetTables();
    std::string out;
    out.reserve(utf16.size() * 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t cp = utf16[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            out += '?';
            continue;
        }
        PutCode(out, cp, t);
    }
    return out;
}
