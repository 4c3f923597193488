// Quoted-printable as mail bodies and header words carry it. Nothing is lost on bad input: "="
// followed by two hexadecimal digits (either case) is that byte, except "=00", which stays as the
// three characters; any other "=" stays as it is.
#pragma once

#include <string>
#include <string_view>

// A body: "=" before the line end (blanks between them allowed) is a soft line break and joins
// the next line; line ends stay as they are. Writes to out, which has room for in.size() bytes, and
// returns how many it wrote.
size_t DecodeQuotedPrintable(std::string_view in, char* out);
// The same, appended to a string.
void DecodeQuotedPrintable(std::string_view in, std::string& out);

// The text of a "Q" encoded word: "_" is a space. Appends to out.
void DecodeQEncoding(std::string_view in, std::string& out);
