// Text files in and out: what a file's bytes become as the program's lines, and how lines are
// written in the form a user chose (code page 932 or UTF-8, CR LF or LF line ends).
#pragma once

#include "TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How a text file is written: its encoding and its line ends.
struct CTextFileForm {
    TextEncoding encoding = TextEncoding::Cp932;
    bool bLfLineEnds = false; // LF; else the line ends as the lines hold them (CR LF)
    bool operator==(const CTextFileForm&) const = default;
};

enum class FileTextResult {
    Text,
    NotText, // a zero byte in the text: a program or an image, not something to decode
};

// Turns a file's bytes into the program's text, in place, and says which form the file had:
// - a UTF-16 byte-order mark (either order): the text decoded into UTF-8 (an unpaired surrogate or
//   an odd last byte becoming U+FFFD);
// - a UTF-8 mark, or bytes that are valid UTF-8 with some non-ASCII character: UTF-8, the mark
//   dropped, the bytes unchanged;
// - anything else: code page 932 bytes, unchanged.
// When the first line end is a bare LF, every bare LF becomes CR LF (the line end the decoders
// join lines at), and the form says LF. A zero byte anywhere in the text makes it NotText.
FileTextResult TextFromFileBytes(std::string& bytes, CTextFileForm& form);

// Where text cannot be written in a form: its line (from 1), the byte offset in the text, and
// either the character that code page 932 has no code for or the byte that starts no character.
struct CUnwritableText {
    uint64_t nLine = 0;
    size_t nOffset = 0;
    uint32_t cp = 0;        // the character (writing code page 932), or
    unsigned char byte = 0; // the byte that does not decode (writing UTF-8 from code page 932)
    bool bBadByte = false;
};

// Appends text held in `encoding` to out in `form`. False, with out unspecified and `where` filled
// (its line counted from nFirstLine), when some character has no code in the target encoding, or a
// code page 932 byte decodes to no character (nothing is ever written as "?" or U+FFFD). Bytes of a
// UTF-8 text that do not decode are written as they are when the target is UTF-8.
bool AppendFileText(std::string_view text, TextEncoding encoding, const CTextFileForm& form, std::string& out,
                    CUnwritableText& where, uint64_t nFirstLine = 1);
