// One pass, in place, no table. The write position never passes the read position, so the output
// never outgrows the input. With the length known, plain bytes and kanji runs go sixteen bytes at a
// time: eight JIS X 0208 codes are mapped at once by the arithmetic of JisToSjis. Near the end of
// the text the last sixteen bytes are looked at instead, so nothing outside the text is read, and a
// store covers only bytes already read. Valid text takes the same path in both modes; only the
// handling of what cannot be converted differs.
#include "kanji_engine.h"

#include "JisToSjis.h"
#include "copy_small.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolva {
namespace {

using byte = unsigned char;
constexpr byte kEsc = 0x1B;

inline bool IsKanjiIn(const byte* r, const byte* end) noexcept {
    return end - r >= 3 && r[0] == kEsc && r[1] == '$' && (r[2] == '@' || r[2] == 'B');
}

inline bool IsKanjiOut(const byte* r, const byte* end) noexcept {
    return end - r >= 3 && r[0] == kEsc && r[1] == '(' && (r[2] == 'J' || r[2] == 'B');
}

inline void PutPair(byte*& w, unsigned sjis) noexcept {
    w[0] = static_cast<byte>(sjis >> 8);
    w[1] = static_cast<byte>(sjis);
    w += 2;
}

#if defined(__SSE2__)
// Sixteen bytes that hold r: from r on when they lie inside the string, else the string's last
// sixteen (one further back when bEven asks r to sit at an even offset, as pairs need). `offset` is
// where r sits in them, `count` how many of them from r on belong to the string.
struct Window {
    __m128i v;
    unsigned offset;
    unsigned count;
};

inline bool LoadWindow(const byte* begin, const byte* r, const byte* end, bool bEven, Window& win) noexcept {
    if (end - r >= 16) {
        win = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(r)), 0, 16};
        return true;
    }
    const byte* base = end - 16;
    if (base < begin) return false;
    auto offset = static_cast<unsigned>(r - base);
    if (bEven && (offset & 1)) {
        if (base == begin) return false;
        --base;
        ++offset;
    }
    win = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(base)), offset, static_cast<unsigned>(end - r)};
    if (win.count > 16 - offset) win.count = 16 - offset;
    return true;
}

// Stores n bytes of x, taken from the window's offset on, at w.
inline void Emit(byte* w, __m128i x, unsigned offset, unsigned n) noexcept {
    if (n == 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), x);
        return;
    }
    alignas(16) byte tmp[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(tmp), x);
    tolva::copy_small(w, tmp + offset, n);
}

// The number of bytes from the window's offset on before the first set bit of mask, at most count.
inline unsigned Before(unsigned mask, const Window& win) noexcept {
    mask = (mask >> win.offset) | (1u << win.count);
    return static_cast<unsigned>(__builtin_ctz(mask));
}

// Bit i set when byte i lies in 0x21..0x7E (a valid row or cell).
inline unsigned JisValidMask(__m128i v) noexcept {
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(0x5F)); // 0x21..0x7E -> -128..-35
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(-34), shifted)));
}

// JisToSjis on eight codes at once (row byte first in memory); right for valid codes only.
inline __m128i JisToSjis8(__m128i v) noexcept {
    // As if every byte were a row: (row + 0xE1) / 2, and 0x40 more from row 0x5F on.
    __m128i lead = _mm_avg_epu8(v, _mm_set1_epi8(static_cast<char>(0xE0)));
    lead = _mm_add_epi8(lead, _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x5E)), _mm_set1_epi8(0x40)));
    // As if every byte were a cell: + 0x7E after an even row; after an odd row + 0x1F, and one
    // more from 0x60 on.
    const __m128i oddRow =
        _mm_slli_epi16(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(1)), _mm_set1_epi8(1)), 8);
    const __m128i oddStep = _mm_sub_epi8(_mm_set1_epi8(0x1F - 0x7E), _mm_cmpgt_epi8(v, _mm_set1_epi8(0x5F)));
    const __m128i trail = _mm_add_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x7E)), _mm_and_si128(oddRow, oddStep));
    const __m128i rows = _mm_set1_epi16(0x00FF);
    return _mm_or_si128(_mm_and_si128(rows, lead), _mm_andnot_si128(rows, trail));
}
#endif

// Copies the bytes before the next ESC (or up to the end); returns where it stopped.
inline const byte* CopyToEsc(const byte* begin, const byte* r, const byte* end, byte*& w) noexcept {
#if defined(__SSE2__)
    Window win;
    while (r != end && LoadWindow(begin, r, end, false, win)) {
        const unsigned esc =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(win.v, _mm_set1_epi8(kEsc))));
        const unsigned k = Before(esc, win);
        if (w != r) Emit(w, win.v, win.offset, k);
        r += k;
        w += k;
        if (k != 16) return r;
    }
    if (r == end) return r;
#endif
    while (r != end && *r != kEsc)
        *w++ = *r++;
    return r;
}

// Converts consecutive valid JIS pairs; stops before the first pair that is not valid or complete.
inline const byte* ConvertJisPairs(const byte* begin, const byte* r, const byte* end, byte*& w) noexcept {
#if defined(__SSE2__)
    Window win;
    while (end - r >= 2 && LoadWindow(begin, r, end, true, win)) {
        const unsigned done = Before(~JisValidMask(win.v), win) & ~1u;
        if (done) Emit(w, JisToSjis8(win.v), win.offset, done);
        r += done;
        w += done;
        if (done != 16) return r;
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

template <on_invalid kMode> size_t JisRunsToSjis(byte* text, size_t length) noexcept {
    const byte* r = text;
    const byte* const end = text + length;
    byte* w = text;
    for (;;) {
        r = CopyToEsc(text, r, end, w);
        if (r == end) break;
        if (!IsKanjiIn(r, end)) {
            *w++ = *r++; // any other escape passes as plain bytes
            continue;
        }
        const byte* const run = r + 3;
        r = ConvertJisPairs(text, run, end, w);
        // In stop mode a kanji-out counts only after a converted pair, and anything else ends the
        // text. In keep mode anything else ends the run: single-byte mode takes the byte at r
        // again (it may begin a new kanji-in).
        if (IsKanjiOut(r, end) && (kMode == on_invalid::keep || r != run))
            r += 3;
        else if (kMode == on_invalid::stop)
            break;
    }
    return static_cast<size_t>(w - text);
}

inline bool IsEucUnitStart(byte c) noexcept {
    return c >= 0x8E && c != 0x8F && c != 0xA0 && c != 0xFF;
}

inline bool IsEucByte(byte c) noexcept {
    return c >= 0xA1 && c != 0xFF;
}

template <on_invalid kMode> size_t EucToSjis(byte* text, size_t length) noexcept {
    const byte* r = text;
    const byte* const end = text + length;
    byte* w = text;
    for (;;) {
#if defined(__SSE2__)
        Window win;
        while (r != end && LoadWindow(text, r, end, false, win)) {
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(win.v));
            if (!((high >> win.offset) & 1)) {
                // Bytes below 0x80 pass unchanged.
                const unsigned k = Before(high, win);
                if (w != r) Emit(w, win.v, win.offset, k);
                r += k;
                w += k;
                continue;
            }
            // Units of two bytes in 0xA1..0xFE are JIS X 0208 codes with the high bits set; an
            // odd offset cannot be paired inside the window, so that goes the long way.
            if (win.offset & 1) break;
            const __m128i codes = _mm_xor_si128(win.v, _mm_set1_epi8(static_cast<char>(0x80)));
            const unsigned done = Before(~JisValidMask(codes), win) & ~1u;
            if (done == 0) break; // anything else goes the long way, one unit
            Emit(w, JisToSjis8(codes), win.offset, done);
            r += done;
            w += done;
        }
#endif
        if (r == end) break;
        const byte c = *r;
        if constexpr (kMode == on_invalid::keep) {
            // JIS X 0212 has no Shift_JIS code: its three bytes stay.
            if (c == 0x8F && end - r >= 3 && IsEucByte(r[1]) && IsEucByte(r[2])) {
                w[0] = r[0], w[1] = r[1], w[2] = r[2];
                w += 3;
                r += 3;
                continue;
            }
        }
        const byte d = end - r >= 2 ? r[1] : 0;
        if (IsEucUnitStart(c) && end - r >= 2) {
            if (c == 0x8E && d >= 0xA1 && d <= 0xDF) {
                *w++ = d; // single shift 2: the half-width katakana byte itself
                r += 2;
                continue;
            }
            if (c >= 0xA1 && IsEucByte(d)) {
                PutPair(w, JisToSjis(static_cast<unsigned>(c - 0x80) << 8 | (d - 0x80u)));
                r += 2;
                continue;
            }
        }
        if constexpr (kMode == on_invalid::stop) {
            if (IsEucUnitStart(c)) break; // a lone lead byte at the end is dropped too
        }
        // A byte that starts no unit passes; so does the first byte of a unit that cannot be
        // converted, and its second byte is looked at afresh.
        *w++ = c;
        ++r;
    }
    return static_cast<size_t>(w - text);
}

} // namespace

size_t jis_to_sjis(unsigned char* text, size_t length, on_invalid mode) noexcept {
    return mode == on_invalid::keep ? JisRunsToSjis<on_invalid::keep>(text, length)
                                    : JisRunsToSjis<on_invalid::stop>(text, length);
}

size_t euc_to_sjis(unsigned char* text, size_t length, on_invalid mode) noexcept {
    return mode == on_invalid::keep ? EucToSjis<on_invalid::keep>(text, length)
                                    : EucToSjis<on_invalid::stop>(text, length);
}

} // namespace tolva
