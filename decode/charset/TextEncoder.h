// UTF-8 text to the bytes of a legacy character set, or the answer that it does not fit. A text
// fits when every character has a code that decodes back to that same character, so that encoding
// and decoding again give the text unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class EncodeTarget : unsigned char {
    Cp932,       // Shift_JIS as code page 932
    EucJp,       // JIS X 0208 with the NEC and NEC-selected IBM rows, half-width katakana, JIS X 0212
    Latin1,      // ISO-8859-1
    Windows1252, // with its five unassigned bytes as the C1 controls of the same value
};

// The first character that does not fit, if any.
struct CEncodeResult {
    bool bFits = true;
    size_t nUnfitOffset = 0; // byte offset of that character in the UTF-8 text
    char32_t cUnfit = 0;     // the character; U+FFFD when the UTF-8 there is malformed
    size_t nUnfit = 0;       // characters (or malformed sequences) that did not fit
};

// Appends the encoded text to out (when out is given); each character that does not fit is written
// as "?" and counted.
CEncodeResult EncodeUtf8(EncodeTarget target, std::string_view utf8, std::string* out);

// Whether the whole text fits, and which character is the first that does not; stops there.
CEncodeResult CheckFits(EncodeTarget target, std::string_view utf8);
