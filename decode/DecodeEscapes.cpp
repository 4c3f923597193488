// One pass, in place: bytes move down over the escapes already decoded, so the write position never
// passes the read position. Runs without an escape are moved sixteen bytes at a time.
#include "DecodeEscapes.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Stores the first n (< 16) bytes of v at w, and nothing past them: the bytes after them may not
// have been read yet.
inline void StorePrefix(unsigned char* w, __m128i v, unsigned n) noexcept
{
    uint64_t part = static_cast<uint64_t>(_mm_cvtsi128_si64(v));
    if (n & 8) {
        std::memcpy(w, &part, 8);
        w += 8;
        part = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
    }
    if (n & 4) {
        const auto four = static_cast<uint32_t>(part);
        std::memcpy(w, &four, 4);
        w += 4;
        part >>= 32;
    }
    if (n & 2) {
        const auto two = static_cast<uint16_t>(part);
        std::memcpy(w, &two, 2);
        w += 2;
        part >>= 16;
    }
    if (n & 1) *w = static_cast<unsigned char>(part);
}
#endif

// 0-15 for a hexadecimal digit of either case, 0x10 for any other byte.
struct HexTable {
    uint8_t value[256];
    constexpr HexTable() : value()
    {
        for (int i = 0; i < 256; ++i) value[i] = 0x10;
        for (int i = 0; i < 10; ++i) value['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 6; ++i) {
            value['A' + i] = static_cast<uint8_t>(10 + i);
            value['a' + i] = static_cast<uint8_t>(10 + i);
        }
    }
};
constexpr HexTable kHex;

// The byte an escape at r spells, or -1 when the escape ends the text (cut off, or worth 0). A zero
// low digit is no digit, so only the high one needs a look.
inline int EscapeValue(const unsigned char* r, const unsigned char* end) noexcept
{
    if (end - r < 3 || r[1] == 0) return -1; // the text ends inside the escape
    const unsigned low = kHex.value[r[2]];
    if (low > 15) return -1;
    const unsigned high = kHex.value[r[1]] & 15u; // an invalid high digit counts as 0
    const unsigned value = high << 4 | low;
    return value ? static_cast<int>(value) : -1;
}

} // namespace

size_t DecodeEscapes(char* text, size_t length, char escape) noexcept
{
    auto* const begin = reinterpret_cast<unsigned char*>(text);
    const unsigned char* const end = begin + length;
    const unsigned char* r = begin;
    unsigned char* w = begin;
    const auto esc = static_cast<unsigned char>(escape);
#if defined(__SSE2__)
    const __m128i vesc = _mm_set1_epi8(static_cast<char>(esc));
    const __m128i vzero = _mm_setzero_si128();
#endif
    for (;;) {
#if defined(__SSE2__)
        // Sixteen bytes at a time while they lie inside the text; a store lands at or behind the
        // load and covers only bytes already read.
        while (end - r >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
            const unsigned stop = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, vesc), _mm_cmpeq_epi8(v, vzero))));
            if (stop == 0) {
                if (w != r) _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
                r += 16;
                w += 16;
                continue;
            }
            const unsigned k = static_cast<unsigned>(__builtin_ctz(stop));
            if (w != r) StorePrefix(w, v, k);
            r += k;
            w += k;
            break;
        }
#endif
        // Byte by byte up to the next escape, zero byte or the end.
        while (r != end && *r != esc && *r != 0) {
            *w++ = *r++;
#if defined(__SSE2__)
            if (end - r >= 16) break;
#endif
        }
        if (r == end || *r == 0) return static_cast<size_t>(w - begin);
        if (*r != esc) continue; // back to the wide loop
        const int value = EscapeValue(r, end);
        if (value < 0) return static_cast<size_t>(w - begin);
        *w++ = static_cast<unsigned char>(value);
        r += 3;
    }
}
