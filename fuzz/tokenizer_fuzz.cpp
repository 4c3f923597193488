// mbstrtok against a reference that cuts the text into runs of non-delimiter characters, and
// strword for words that are non-empty, in order and inside the buffer. Input: a length byte for
// the delimiter set, the set, then the text.
#include "tolva.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

static bool lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A lead byte that is the last byte of the string counts as a one-byte character.
static size_t char_len(const std::string& s, size_t i) {
    return lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Walks the set character by character, so a delimiter matches only a whole character of the same
// length at i; the trail byte of a two-byte character in the set never matches alone.
static bool in_set(const std::string& s, size_t i, size_t l, const std::string& set) {
    for (size_t d = 0; d < set.size(); d += char_len(set, d))
        if (char_len(set, d) == l && set.compare(d, l, s, i, l) == 0) return true;
    return false;
}

// Skips delimiters, takes the run up to the next delimiter as a token, then steps over that single
// delimiter. A lone lead byte that is all that is left after the delimiters yields no token.
static std::vector<std::string> reference_tokens(const std::string& s, const std::string& set) {
    std::vector<std::string> tokens;
    size_t i = 0;
    for (;;) {
        while (i < s.size() && in_set(s, i, char_len(s, i), set))
            i += char_len(s, i);
        if (i == s.size()) break;
        if (lead(static_cast<unsigned char>(s[i])) && i + 1 == s.size()) break; // a lone lead byte
        const size_t begin = i;
        while (i < s.size() && !in_set(s, i, char_len(s, i), set))
            i += char_len(s, i);
        tokens.push_back(s.substr(begin, i - begin));
        if (i == s.size()) break;
        i += char_len(s, i);
    }
    return tokens;
}

// ASCII white space and punctuation; a word from strword must not begin with one.
static bool separator(unsigned char c) {
    return (c >= 0x09 && c <= 0x0D) || c == ' ' || (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
           (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The set takes data[0] % 5 bytes, at most what remains, and the text begins right after them
    // even when a zero byte shortens the set.
    const size_t set_length = std::min<size_t>(data[0] % 5, size - 1);
    const std::string set(reinterpret_cast<const char*>(data + 1),
                          strnlen(reinterpret_cast<const char*>(data + 1), set_length));
    const char* rest = reinterpret_cast<const char*>(data + 1 + set_length);
    const std::string text(rest, strnlen(rest, size - 1 - set_length));

    std::vector<char> b(text.begin(), text.end());
    b.push_back('\0');
    std::vector<std::string> tokens;
    for (char* t = mbstrtok(b.data(), set.c_str()); t; t = mbstrtok(nullptr, set.c_str())) {
        if (t < b.data() || t >= b.data() + text.size()) abort();
        tokens.emplace_back(t);
    }
    if (tokens != reference_tokens(text, set)) abort();

    b.assign(text.begin(), text.end());
    b.push_back('\0');
    const char* previous = b.data() - 1;
    // Each word must lie past the previous one, so words come in order and none repeats.
    for (char* w = strword(b.data()); w; w = strword(nullptr)) {
        if (w <= previous || w >= b.data() + text.size() || *w == 0 ||
            separator(static_cast<unsigned char>(*w)))
            abort();
        previous = w;
    }
    return 0;
}
