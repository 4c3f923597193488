// is_nth_kanji, is_nth_kanji2 and velk_nthctype at every offset in and around the string, checked
// against a plain character walk; the string sits in a buffer of exactly its size.
#include "tolva.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

static bool lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

static bool trail(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t n = strnlen(reinterpret_cast<const char*>(data), size);
    std::vector<char> text(data, data + n);
    text.push_back('\0');
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());

    // start[i]: a character starts at i; second[i]: i is the byte after a lead byte.
    std::vector<bool> start(n + 1, false), second(n + 1, false);
    for (size_t i = 0; i < n;) {
        start[i] = true;
        if (lead(s[i]) && s[i + 1] != 0) {
            second[i + 1] = true;
            i += 2;
        } else {
            ++i;
        }
    }
    start[n] = true;
    for (int offset = -2; offset <= static_cast<int>(n) + 2; ++offset) {
        const bool inside = offset >= 0 && offset <= static_cast<int>(n);
        const auto at = static_cast<size_t>(offset);
        const int kanji = inside && start[at] && lead(s[at]) ? 0 : 1;
        const int kanji2 = inside && second[at] && trail(s[at]) ? 0 : 1;
        if (is_nth_kanji(offset, text.data()) != kanji) abort();
        if (is_nth_kanji2(offset, text.data()) != kanji2) abort();
        const int kind = velk_nthctype(offset, text.data());
        if (!inside && kind != 9) abort();
        if (kind < 0 || kind > 11 || kind == 8) abort();
        if (inside && n == 0 && kind != 11) abort();
    }
    return 0;
}
