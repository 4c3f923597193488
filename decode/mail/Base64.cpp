/*
 * Decodes Base64 forgivingly, using a table built at compile time that maps each byte to its
 * sextet value or to one of three markers. A fast loop takes runs of four clean digits at a time.
 * Anything else goes one byte at a time: sextets gather in `bits` until four make three bytes,
 * padding flushes a partial quantum, and other bytes are counted as skipped. The string overload
 * grows the string to the bound, decodes into it, then shrinks it to what was written.
 */
#include "Base64.h"

#include <cstdint>
#include <cstring>

namespace {

// The markers lie above 63, so one test against 64 separates them from sextet values.
constexpr uint8_t kPad = 0x40, kSpace = 0x41, kOther = 0x42;

struct Alphabet {
    uint8_t value[256];
    constexpr Alphabet() : value() {
        for (int i = 0; i < 256; ++i)
            value[i] = kOther;
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(digits[i])] = static_cast<uint8_t>(i);
        value[static_cast<unsigned char>('=')] = kPad;
        for (char c : {' ', '\t', '\r', '\n'})
            value[static_cast<unsigned char>(c)] = kSpace;
    }
};
constexpr Alphabet kAlphabet;

} // namespace

size_t DecodeBase64(std::string_view in, char* out, size_t& skipped) {
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    auto* w = reinterpret_cast<unsigned char*>(out);
    skipped = 0;
    uint32_t bits = 0; // sextets gathered so far, the first one highest
    unsigned count = 0;
    size_t i = 0;
    while (i < n) {
        // The usual case: four digits in a row, three bytes out.
        if (count == 0) {
            while (i + 4 <= n) {
                const uint32_t a = kAlphabet.value[p[i]], b = kAlphabet.value[p[i + 1]],
                               c = kAlphabet.value[p[i + 2]], d = kAlphabet.value[p[i + 3]];
                // Sextets fit in six bits and every marker has bit 0x40 set, so the OR reaches 64
                // exactly when any of the four is a marker.
                if ((a | b | c | d) >= 64) break;
                const uint32_t v = a << 18 | b << 12 | c << 6 | d;
                w[0] = static_cast<unsigned char>(v >> 16);
                w[1] = static_cast<unsigned char>(v >> 8);
                w[2] = static_cast<unsigned char>(v);
                w += 3;
                i += 4;
            }
            // Otherwise fewer than four bytes remain or a marker is among them, and the
            // byte-at-a-time path below takes over.
            if (i == n) break;
        }
        const uint8_t v = kAlphabet.value[p[i++]];
        if (v < 64) {
            bits = bits << 6 | v;
            if (++count == 4) {
                w[0] = static_cast<unsigned char>(bits >> 16);
                w[1] = static_cast<unsigned char>(bits >> 8);
                w[2] = static_cast<unsigned char>(bits);
                w += 3;
                bits = 0;
                count = 0;
            }
        } else if (v == kPad) {
            // Padding ends a quantum: what it holds goes out, and decoding starts afresh after it.
            if (count >= 2) {
                // Left-aligns a partial quantum in 24 bits. With two sextets (12 bits), shifting
                // by 12 leaves one whole byte on top; with three (18 bits), shifting by 6 gives
                // two. A lone sextet holds no whole byte and is dropped.
                bits <<= 6 * (4 - count);
                *w++ = static_cast<unsigned char>(bits >> 16);
                if (count == 3) *w++ = static_cast<unsigned char>(bits >> 8);
            }
            bits = 0;
            count = 0;
        } else if (v == kOther) {
            ++skipped;
        }
    }
    // The same flush, for input that ends without its "=".
    if (count >= 2) { // padding left out
        bits <<= 6 * (4 - count);
        *w++ = static_cast<unsigned char>(bits >> 16);
        if (count == 3) *w++ = static_cast<unsigned char>(bits >> 8);
    }
    return static_cast<size_t>(reinterpret_cast<char*>(w) - out);
}

size_t DecodeBase64(std::string_view in, std::string& out) {
    const size_t start = out.size();
    // For example, 10 input bytes give room for 9, which covers two full quanta and a trailing
    // partial one.
    out.resize(start + Base64DecodedBound(in.size()));
    size_t skipped = 0;
    out.resize(start + DecodeBase64(in, out.data() + start, skipped));
    return skipped;
}
