#include "QuotedPrintable.h"

namespace {

// 0-15 for a hexadecimal digit of either case, 0x10 for any other byte.
struct HexDigits {
    unsigned char value[256];
    constexpr HexDigits() : value() {
        for (int i = 0; i < 256; ++i)
            value[i] = 0x10;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = static_cast<unsigned char>(i);
        for (int i = 0; i < 6; ++i)
            value['A' + i] = value['a' + i] = static_cast<unsigned char>(10 + i);
    }
};
constexpr HexDigits kHex;

// The byte that "=" at p[i] spells, or -1 when it spells none (so the "=" stays as it is).
inline int EscapeAt(const unsigned char* p, size_t i, size_t n) noexcept {
    if (i + 2 >= n) return -1;
    const unsigned high = kHex.value[p[i + 1]], low = kHex.value[p[i + 2]];
    if ((high | low) & 0x10) return -1;
    const unsigned value = high << 4 | low;
    return value ? static_cast<int>(value) : -1;
}

size_t Decode(std::string_view in, char* const begin, bool bHeaderWord) {
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    char* w = begin;
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c != '=') {
            *w++ = bHeaderWord && c == '_' ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        const int value = EscapeAt(p, i, n);
        if (value >= 0) {
            *w++ = static_cast<char>(value);
            i += 3;
            continue;
        }
        if (!bHeaderWord) {
            // A soft line break: "=", perhaps blanks, then the line end (or the end of the text).
            size_t j = i + 1;
            while (j < n && (p[j] == ' ' || p[j] == '\t'))
                ++j;
            if (j == n && j == i + 1) {
                i = n; // "=" as the very last byte joins nothing, and is dropped as the break it is
                continue;
            }
            if (j < n && p[j] == '\n') {
                i = j + 1;
                continue;
            }
            if (j + 1 < n && p[j] == '\r' && p[j + 1] == '\n') {
                i = j + 2;
                continue;
            }
        }
        *w++ = '=';
        ++i;
    }
    return static_cast<size_t>(w - begin);
}

void Append(std::string_view in, std::string& out, bool bHeaderWord) {
    const size_t start = out.size();
    out.resize(start + in.size());
    out.resize(start + Decode(in, out.data() + start, bHeaderWord));
}

} // namespace

size_t DecodeQuotedPrintable(std::string_view in, char* out) {
    return Decode(in, out, false);
}

void DecodeQuotedPrintable(std::string_view in, std::string& out) {
    Append(in, out, false);
}

void DecodeQEncoding(std::string_view in, std::string& out) {
    Append(in, out, true);
}
