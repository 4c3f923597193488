// The characters of a line's bytes in its list's encoding: where each one starts and ends, which
// of them make a word, and how letters fold for a search that ignores case. Nothing here decodes a
// line to Unicode; every routine looks at a few bytes around the place it is asked about.
//
// A code page 932 character is a lead byte (0x81-0x9F, 0xE0-0xFC) with the byte after it, whatever
// that byte is, as the library's character walk takes them; a lead byte at the very end stands
// alone. A UTF-8 character is a well-formed sequence; any byte that starts none is a character of
// its own. So a boundary found here never splits a double-byte character or a UTF-8 sequence.
#pragma once

#include "TextEncoding.h"

#include <array>
#include <cstddef>
#include <string_view>

// The length of the character that starts at offset n (below the size).
size_t CharLength(TextEncoding encoding, std::string_view text, size_t n);
// The start of the character that holds the byte at offset n; the size itself for n at or past
// the end.
size_t CharStart(TextEncoding encoding, std::string_view text, size_t n);
// The boundary after the character at n (n below the size), and the boundary before n (n above 0;
// n need not be a boundary: the start of the character that holds byte n - 1).
size_t NextCharBoundary(TextEncoding encoding, std::string_view text, size_t n);
size_t PrevCharBoundary(TextEncoding encoding, std::string_view text, size_t n);
// True when a character starts at n (or n is the size).
bool IsCharBoundary(TextEncoding encoding, std::string_view text, size_t n);

// The kind of the character at n, by the library's classes for code page 932 (0 alphanumeric,
// 1 punctuation, 2 half-width katakana, 3 katakana, 4 hiragana, 5 kanji, 6 full-width
// alphanumeric, 7 other full-width symbol, 9 other single byte, 10 other double-byte code), and
// by the same classes for the Unicode character of a UTF-8 sequence (letters of other alphabets
// are alphanumeric, Hangul is 12, a byte that starts no character 10).
int CharKind(TextEncoding encoding, std::string_view text, size_t n);

// The word that holds the character at n (below the size): [*pnStart, *pnEnd). A word is a run
// of characters of one kind; alphanumeric runs follow the library's English word rule (an
// apostrophe between two letters and a separator between two digits belong to the word, so
// "don't", "3.14" and "1,000" are one word each); white space runs together; every punctuation
// mark, symbol and code that is no character is a word of its own.
void WordAt(TextEncoding encoding, std::string_view text, size_t n, size_t* pnStart, size_t* pnEnd);

// Writes text with its letters folded to one case into out (text.size() bytes; out may be
// text's own bytes): ASCII letters, and the full-width Latin, Greek and Cyrillic letters of code
// page 932, or in UTF-8 the Latin-1, Greek, Cyrillic and full-width letters. A folded character
// keeps its length, so an offset in the folded text is the same offset in the text.
void FoldCase(TextEncoding encoding, std::string_view text, char* out);

// True when some character of the text is a letter that FoldCase changes or gives.
bool HasCase(TextEncoding encoding, std::string_view text);
// For a search that ignores case without folding every line: a class for every byte value, such
// that wherever FoldCase makes two texts alike, their bytes at each place are of one class (the
// bytes of a letter and of its folded form share classes). A byte no letter uses is alone in its
// class. Matching classes only finds candidates; FoldCase decides.
const std::array<unsigned char, 256>& CaseClasses(TextEncoding encoding);
