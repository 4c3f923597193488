// The text of a header field made readable: RFC 2047 encoded words decoded, raw eight-bit bytes
// read in the character set they are in.
#pragma once

#include <string>
#include <string_view>

// Decodes an unfolded field value to UTF-8. Adjacent encoded words in the same character set are
// joined as bytes before they are decoded, so a character or a JIS run split across two words
// comes out whole; the blanks between adjacent words go. A malformed word stays as it is written.
// Line breaks and other control characters that decoding brings in become spaces.
std::string DecodeHeaderText(std::string_view value);

// Bytes in the character set a label names, read as DetectCharset decides; bytes that decode in
// no candidate are kept as they are.
std::string DecodeLabelledBytes(std::string_view bytes, std::string_view label);
