// One pass, in place or into another buffer: in place, bytes move down over the escapes already
// decoded, so the write position never passes the read position. The bytes up to the next escape byte are
// found sixteen at a time; near the end of the text the last sixteen bytes are looked at instead, so nothing
// outside the text is read.
#include "DecodeEscapes.h"

#include "copy_small.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// 0-15 for a hexadecimal digit of either case, 0x10 for any other byte.
struct HexTable {
    uint8_t value[256];
    constexpr HexTable() : value() {
        for (int i = 0; i < 256; ++i)
            value[i] = 0x10;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 6; ++i) {
            value['A' + i] = static_cast<uint8_t>(10 + i);
            value['a' + i] = static_cast<uint8_t>(10 + i);
        }
    }
};
constexpr HexTable kHex;

// The length of the Quoted-printable soft line break at the "=" at r ("=", perhaps blanks, then LF
// or CR LF; or "=" as the text's last byte), 0 when r starts none.
inline size_t SoftBreak(const unsigned char* r, const unsigned char* end) noexcept {
    const unsigned char* p = r + 1;
    if (p == end) return 1;
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p != end && *p == '\n') return static_cast<size_t>(p + 1 - r);
    if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') return static_cast<size_t>(p + 2 - r);
    return 0;
}

// Handles the escape byte at r: writes what it stands for at w and returns how many bytes it took.
// A valid escape of a value other than 0 is one byte; a soft line break, where they count, is
// nothing; any other escape byte is itself.
template <bool kSoftBreaks>
inline size_t Escape(const unsigned char* r, const unsigned char* end, unsigned char*& w) noexcept {
    if (end - r >= 3) {
        const unsigned high = kHex.value[r[1]], low = kHex.value[r[2]];
        // Both digits valid (no 0x10 bit) and not both 0.
        if ((high | low) - 1u < 15u) {
            *w++ = static_cast<unsigned char>(high << 4 | low);
            return 3;
        }
    }
    if constexpr (kSoftBreaks) {
        if (const size_t n = SoftBreak(r, end)) return n;
    }
    *w++ = *r;
    return 1;
}

template <bool kSoftBreaks>
size_t DecodeShort(const unsigned char* begin, size_t length, unsigned char* out,
                   unsigned char esc) noexcept {
    const unsigned char* const end = begin + length;
    const unsigned char* r = begin;
    unsigned char* w = out;
    for (;;) {
        while (r != end && *r != esc)
            *w++ = *r++;
        if (r == end) break;
        r += Escape<kSoftBreaks>(r, end, w);
    }
    return static_cast<size_t>(w - out);
}

// Decodes begin[0, length) to out, which is begin itself or a buffer of length bytes apart from it.
template <bool kSoftBreaks>
size_t Decode(const unsigned char* begin, size_t length, unsigned char* out, unsigned char esc) noexcept {
#if defined(__SSE2__)
    if (length < 16) return DecodeShort<kSoftBreaks>(begin, length, out, esc);
    const unsigned char* const end = begin + length;
    const unsigned char* const last16 = end - 16;
    const unsigned char* r = begin;
    unsigned char* w = out;
    const __m128i vesc = _mm_set1_epi8(static_cast<char>(esc));
    auto stops = [&](const unsigned char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vesc)));
    };
    for (;;) {
        // The bytes before the next escape byte stay as they are.
        size_t k;
        if (r <= last16) {
            const unsigned stop = stops(r);
            if (stop == 0) {
                if (w != r) std::memmove(w, r, 16);
                r += 16;
                w += 16;
                continue;
            }
            k = static_cast<unsigned>(__builtin_ctz(stop));
        } else {
            if (r == end) break;
            const auto o = static_cast<unsigned>(r - last16);
            const unsigned stop = stops(last16) >> o;
            k = stop ? static_cast<unsigned>(__builtin_ctz(stop)) : static_cast<size_t>(end - r);
        }
        if (w != r) tolva::copy_small(w, r, k);
        r += k;
        w += k;
        if (r == end) break;
        // Escapes often come in runs (every byte of a text beyond ASCII): one after another here,
        // without a look at sixteen bytes for each.
        do
            r += Escape<kSoftBreaks>(r, end, w);
        while (r != end && *r == esc);
    }
    return static_cast<size_t>(w - out);
#else
    return DecodeShort<kSoftBreaks>(begin, length, out, esc);
#endif
}

} // namespace

size_t DecodeEscapes(char* text, size_t length, char escape) noexcept {
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    return Decode<false>(bytes, length, bytes, static_cast<unsigned char>(escape));
}

size_t DecodeQuotedPrintableText(const char* text, size_t length, char* out) noexcept {
    return Decode<true>(reinterpret_cast<const unsigned char*>(text), length,
                        reinterpret_cast<unsigned char*>(out), '=');
}

bool IsValidEscape(char high, char low) noexcept {
    return (kHex.value[static_cast<unsigned char>(high)] | kHex.value[static_cast<unsigned char>(low)]) - 1u <
           15u;
}
