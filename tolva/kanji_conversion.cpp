// jis2sjis and euc2sjis: one pass, in place, no table. The write position never passes the read
// position, so the output never outgrows the input. The string's length is taken first so that
// runs of plain bytes and of kanji can go sixteen bytes at a time: eight JIS X 0208 codes are
// mapped at once by the same arithmetic as JisToSjis, and a block is stored only over bytes that
// have already been read.
#include "tolva.h"
#include "JisToSjis.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using tolva::JisToSjis;

namespace {

using byte = unsigned char;
constexpr byte kEsc = 0x1B;

inline bool IsKanjiIn(const byte* r, const byte* end) noexcept
{
    return end - r >= 3 && r[0] == kEsc && r[1] == '$' && (r[2] == '@' || r[2] == 'B');
}

inline bool IsKanjiOut(const byte* r, const byte* end) noexcept
{
    return end - r >= 3 && r[0] == kEsc && r[1] == '(' && (r[2] == 'J' || r[2] == 'B');
}

inline void PutPair(byte*& w, unsigned sjis) noexcept
{
    w[0] = static_cast<byte>(sjis >> 8);
    w[1] = static_cast<byte>(sjis);
    w += 2;
}

#if defined(__SSE2__)
// Stores the first n (< 16) bytes of v at w, and nothing past them.
inline void StorePrefix(byte* w, __m128i v, unsigned n) noexcept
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
    if (n & 1) *w = static_cast<byte>(part);
}

// Bit i set when byte i of v lies in 0x21..0x7E (a valid row or cell).
inline unsigned JisValidMask(__m128i v) noexcept
{
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(0x5F)); // 0x21..0x7E -> -128..-35
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(-34), shifted)));
}

// JisToSjis on eight codes at once (row byte first in memory), for valid codes only.
inline __m128i JisToSjis8(__m128i v) noexcept
{
    const __m128i row = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
    const __m128i cell = _mm_srli_epi16(v, 8);
    __m128i lead = _mm_add_epi16(_mm_srli_epi16(_mm_sub_epi16(row, _mm_set1_epi16(1)), 1), _mm_set1_epi16(0x71));
    lead = _mm_add_epi16(lead, _mm_and_si128(_mm_cmpgt_epi16(row, _mm_set1_epi16(0x5E)), _mm_set1_epi16(0x40)));
    const __m128i odd = _mm_cmpeq_epi16(_mm_and_si128(row, _mm_set1_epi16(1)), _mm_set1_epi16(1));
    const __m128i trailOdd = _mm_sub_epi16(_mm_add_epi16(cell, _mm_set1_epi16(0x1F)),
                                           _mm_cmpgt_epi16(cell, _mm_set1_epi16(0x5F)));
    const __m128i trailEven = _mm_add_epi16(cell, _mm_set1_epi16(0x7E));
    const __m128i trail = _mm_or_si128(_mm_and_si128(odd, trailOdd), _mm_andnot_si128(odd, trailEven));
    return _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
}

// Converts the valid pairs of a 16-byte block whose validity mask is `valid`; returns the bytes done.
inline unsigned ConvertBlock(byte* w, __m128i codes, unsigned valid) noexcept
{
    const __m128i sjis = JisToSjis8(codes);
    if (valid == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), sjis);
        return 16;
    }
    const unsigned done = static_cast<unsigned>(__builtin_ctz(~valid)) & ~1u;
    StorePrefix(w, sjis, done);
    return done;
}
#endif

// Copies bytes up to the next `stop` byte or the end; returns where it stopped.
inline const byte* CopyUntil(const byte* r, const byte* end, byte*& w, byte stop) noexcept
{
#if defined(__SSE2__)
    const __m128i vstop = _mm_set1_epi8(static_cast<char>(stop));
    while (end - r >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
        const unsigned hit = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vstop)));
        if (hit == 0) {
            if (w != r) _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
            r += 16;
            w += 16;
            continue;
        }
        const unsigned k = static_cast<unsigned>(__builtin_ctz(hit));
        if (w != r) StorePrefix(w, v, k);
        w += k;
        return r + k;
    }
#endif
    if (w == r) {
        const void* hit = std::memchr(r, stop, static_cast<size_t>(end - r));
        const byte* to = hit ? static_cast<const byte*>(hit) : end;
        w += to - r;
        return to;
    }
    while (r != end && *r != stop) *w++ = *r++;
    return r;
}

// Converts consecutive valid JIS pairs; stops before the first pair that is not valid or complete.
inline const byte* ConvertJisPairs(const byte* r, const byte* end, byte*& w) noexcept
{
#if defined(__SSE2__)
    while (end - r >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
        const unsigned done = ConvertBlock(w, v, JisValidMask(v));
        r += done;
        w += done;
        if (done != 16) break;
    }
#endif
    while (end - r >= 2) {
        const unsigned sjis = JisToSjis(static_cast<unsigned>(r[0]) << 8 | r[1]);
        if (sjis == 0) break;
        PutPair(w, sjis);
        r += 2;
    }
    return r;
}

// jis2sjis on text[0, length), which holds no zero byte; returns the converted length.
size_t JisRunsToSjis(byte* text, size_t length) noexcept
{
    const byte* r = text;
    const byte* const end = text + length;
    byte* w = text;
    for (;;) {
        r = CopyUntil(r, end, w, kEsc);
        if (r == end) break;
        if (!IsKanjiIn(r, end)) {
            *w++ = *r++; // any other escape passes as plain bytes
            continue;
        }
        const byte* const run = r + 3;
        r = ConvertJisPairs(run, end, w);
        // A kanji-out counts only after a converted pair; anything else stops the conversion here.
        if (r == run || !IsKanjiOut(r, end)) break;
        r += 3;
    }
    return static_cast<size_t>(w - text);
}

inline bool IsEucUnitStart(byte c) noexcept
{
    return c >= 0x8E && c != 0x8F && c != 0xA0 && c != 0xFF;
}

// euc2sjis on text[0, length), which holds no zero byte; returns the converted length.
size_t EucToSjis(byte* text, size_t length) noexcept
{
    const byte* r = text;
    const byte* const end = text + length;
    byte* w = text;
    for (;;) {
#if defined(__SSE2__)
        while (end - r >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
            if (!(high & 1)) {
                // A run of bytes below 0x80: they pass unchanged.
                const unsigned k = high ? static_cast<unsigned>(__builtin_ctz(high)) : 16u;
                if (w != r) {
                    if (k == 16)
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
                    else
                        StorePrefix(w, v, k);
                }
                r += k;
                w += k;
                continue;
            }
            // Units of two bytes in 0xA1..0xFE are JIS X 0208 codes with the high bits set.
            const __m128i codes = _mm_xor_si128(v, _mm_set1_epi8(static_cast<char>(0x80)));
            const unsigned done = ConvertBlock(w, codes, JisValidMask(codes));
            r += done;
            w += done;
            if (done == 0) break; // anything else goes the long way, one unit
        }
#endif
        if (r == end) break;
        const byte c = *r;
        if (!IsEucUnitStart(c)) {
            *w++ = c;
            ++r;
            continue;
        }
        if (end - r < 2) break; // a lone lead byte at the end is dropped
        const byte d = r[1];
        if (c == 0x8E) {
            if (d < 0xA1 || d > 0xDF) break;
            *w++ = d; // single shift 2: the half-width katakana byte itself
            r += 2;
            continue;
        }
        if (c < 0xA1 || d < 0xA1 || d > 0xFE) break;
        PutPair(w, JisToSjis(static_cast<unsigned>(c - 0x80) << 8 | (d - 0x80u)));
        r += 2;
    }
    return static_cast<size_t>(w - text);
}

} // namespace

extern "C" char* jis2sjis(char* text)
{
    auto* s = reinterpret_cast<byte*>(text);
    s[JisRunsToSjis(s, std::strlen(text))] = 0;
    return text;
}

extern "C" char* euc2sjis(char* text)
{
    auto* s = reinterpret_cast<byte*>(text);
    s[EucToSjis(s, std::strlen(text))] = 0;
    return text;
}
