// The case and space routines against simple references, in buffers of exactly the string's size.
#include "tolva.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// True for bytes 0x81–0x9F and 0xE0–0xFC, which the references treat as the first byte of a
// two-byte character.
static bool lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Adds delta to each byte in first..last but skips the byte after a lead byte, so "\x81" "a" "b"
// with 'a'..'z' and -0x20 gives "\x81" "a" "B". A lead byte at the very end stops the walk.
static std::string shift_case(const std::string& s, char first, char last, int delta) {
    std::string out = s;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (lead(c)) {
            if (i + 1 == out.size()) break;
            ++i;
        } else if (out[i] >= first && out[i] <= last) {
            out[i] = static_cast<char>(out[i] + delta);
        }
    }
    return out;
}

// Drops a leading run of ASCII spaces and 0x81 0x40 pairs in any mix. A lone 0x81 at the end ends
// the run.
static std::string delete_leading(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ')
            ++i;
        else if (s[i] == '\x81' && i + 1 < s.size() && s[i + 1] == '\x40')
            i += 2;
        else
            break;
    }
    return s.substr(i);
}

// Keeps the first byte of each whitespace run (tab through CR, or space), so "a\t b" becomes
// "a\tb".
static std::string collapse(const std::string& s) {
    std::string out;
    bool previous = false;
    for (char c : s) {
        const bool space = (c >= 0x09 && c <= 0x0D) || c == ' ';
        if (!(space && previous)) out += c;
        previous = space;
    }
    return out;
}

// The copy plus its terminator, with no spare room, so any write past the terminator leaves the
// vector.
static std::vector<char> buffer(const std::string& s) {
    std::vector<char> b(s.begin(), s.end());
    b.push_back('\0');
    return b;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text ends at its first zero byte because every routine here works on C strings.
    const std::string text(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));

    auto b = buffer(text);
    if (mbstrupr(b.data()) != b.data() || b.data() != shift_case(text, 'a', 'z', -0x20)) abort();
    b = buffer(text);
    if (mbstrlwr(b.data()) != b.data() || b.data() != shift_case(text, 'A', 'Z', 0x20)) abort();
    b = buffer(text);
    if (mbstrconv(b.data()) != b.data() || b.data() != text) abort();
    b = buffer(text);
    mbstrrev(b.data());
    if (std::string(b.data()) != std::string(text.rbegin(), text.rend())) abort();

    std::vector<char> out(text.size() + 1);
    if (mbdelspace1(out.data(), text.c_str()) != out.data() || out.data() != delete_leading(text)) abort();
    b = buffer(text);
    // The same buffer as both source and destination.
    if (mbdelspace1(b.data(), b.data()) != b.data() || b.data() != delete_leading(text)) abort();
    if (mbdelspace3(out.data(), text.c_str()) != out.data() || out.data() != collapse(text)) abort();
    b = buffer(text);
    if (mbdelspace3(b.data(), b.data()) != b.data() || b.data() != collapse(text)) abort();
    return 0;
}
