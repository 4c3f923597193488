// The library frame: identification, where the double-byte characters of a string start, and what
// kind of character covers a byte.
#include "tolva.h"
#include "byte_classes.h"

#include <cstring>

using namespace tolva;

extern "C" int ZoExType(void) {
    return 0;
}

extern "C" int GetExDllVersion(void) {
    return 6;
}

extern "C" char* GetLanguage(char* buffer) {
    buffer[0] = 0;
    return buffer;
}

extern "C" int is_nth_kanji(int offset, const char* string) {
    if (offset < 0) return 1;
    const unsigned char* s = bytes(string);
    int pos = 0;
    while (pos < offset && s[pos] != 0)
        pos += char_length(s + pos);
    return pos == offset && is_lead(s[pos]) ? 0 : 1;
}

extern "C" int is_nth_kanji2(int offset, const char* string) {
    if (offset < 0) return 1;
    const unsigned char* s = bytes(string);
    int pos = 0;
    while (s[pos] != 0 && pos < offset) {
        if (is_lead(s[pos])) {
            if (s[pos + 1] == 0) return 1;
            if (pos + 1 == offset) return is_trail(s[pos + 1]) ? 0 : 1;
            pos += 2;
        } else {
            ++pos;
        }
    }
    return 1; // on a character boundary, or past the end
}

namespace {

// The kind of a double-byte code; the first rule that holds wins.
int classify_code(unsigned code) {
    const bool valid =
        is_lead(static_cast<unsigned char>(code >> 8)) && is_trail(static_cast<unsigned char>(code));
    if (valid && ((code >= 0x889F && code <= 0x9872) || (code >= 0x989F && code <= 0xEA9E))) return 5;
    if (code >= 0x829F && code <= 0x82F1) return 4;
    if (code == 0x815B || (code >= 0x8340 && code <= 0x8396 && code != 0x837F)) return 3;
    if (code >= 0x824F && code <= 0x8294) return 6;
    if (valid && code <= 0x889E) return 7;
    return 10;
}

int classify_byte(unsigned char c) {
    if (is_punct(c) || is_kana_punct(c)) return 1;
    if (is_alnum(c)) return 0;
    if (is_kana(c)) return 2;
    return 9;
}

} // namespace

extern "C" int velk_nthctype(int offset, const char* string) {
    const unsigned char* s = bytes(string);
    // strnlen stops at the offset, so an offset far beyond a short string costs nothing extra.
    if (offset < 0 || strnlen(string, static_cast<size_t>(offset)) < static_cast<size_t>(offset)) return 9;
    if (s[0] == 0) return 11;
    if (is_nth_kanji(offset, string) == 0)
        return classify_code(static_cast<unsigned>(s[offset]) << 8 | s[offset + 1]);
    if (is_nth_kanji(offset - 1, string) == 0 && is_nth_kanji2(offset, string) == 0)
        return classify_code(static_cast<unsigned>(s[offset - 1]) << 8 | s[offset]);
    return classify_byte(s[offset]);
}
