// jis2sjis and euc2sjis: one pass, in place, no table. The write position never passes the read
// position, so the output never outgrows the input.
#include "tolva.h"
#include "JisToSjis.h"

#include <cstring>

using tolva::JisToSjis;

namespace {

inline bool is_kanji_in(const unsigned char* p)
{
    return p[0] == 0x1B && p[1] == '$' && (p[2] == '@' || p[2] == 'B');
}

inline bool is_kanji_out(const unsigned char* p)
{
    return p[0] == 0x1B && p[1] == '(' && (p[2] == 'J' || p[2] == 'B');
}

} // namespace

extern "C" char* jis2sjis(char* text)
{
    auto* in = reinterpret_cast<unsigned char*>(text);
    unsigned char* out = in;
    for (;;) {
        // Single-byte mode: everything up to the next ESC passes unchanged.
        auto* esc = reinterpret_cast<unsigned char*>(std::strchr(reinterpret_cast<char*>(in), 0x1B));
        if (!esc) {
            if (out != in) std::memmove(out, in, std::strlen(reinterpret_cast<char*>(in)) + 1);
            return text;
        }
        if (out != in) std::memmove(out, in, static_cast<size_t>(esc - in));
        out += esc - in;
        in = esc;
        // is_kanji_in reads at most up to the terminator: a zero byte fails the test before the next.
        if (!is_kanji_in(in)) {
            *out++ = *in++;
            continue;
        }
        in += 3;
        // Kanji mode, pair after pair.
        for (;;) {
            if (in[0] == 0 || in[1] == 0) {
                *out = 0;
                return text;
            }
            const unsigned sjis = JisToSjis(static_cast<unsigned>(in[0]) << 8 | in[1]);
            if (sjis == 0) {
                *out = 0;
                return text;
            }
            out[0] = static_cast<unsigned char>(sjis >> 8);
            out[1] = static_cast<unsigned char>(sjis);
            out += 2;
            in += 2;
            if (is_kanji_out(in)) {
                in += 3;
                break;
            }
        }
    }
}

extern "C" char* euc2sjis(char* text)
{
    auto* p = reinterpret_cast<unsigned char*>(text);
    unsigned char* out = p; // only a katakana unit (two bytes become one) moves the output behind
    for (;;) {
        const unsigned char c = *p;
        if (c == 0) break;
        if (c >= 0x8E && c != 0x8F && c != 0xA0 && c != 0xFF) {
            const unsigned char d = p[1];
            if (d == 0) break;
            if (c == 0x8E) {
                if (d < 0xA1 || d > 0xDF) break;
                *out++ = d; // single shift 2: the half-width katakana byte itself
                p += 2;
                continue;
            }
            if (c < 0xA1 || d < 0xA1 || d > 0xFE) break;
            const unsigned sjis = JisToSjis(static_cast<unsigned>(c - 0x80) << 8 | (d - 0x80u));
            out[0] = static_cast<unsigned char>(sjis >> 8);
            out[1] = static_cast<unsigned char>(sjis);
            out += 2;
            p += 2;
            continue;
        }
        *out++ = c;
        ++p;
    }
    *out = 0;
    return text;
}
