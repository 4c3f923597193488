// The escape decoder that DecodeQP, DecodeURL and the mail decoder share: an escape byte and two
// hexadecimal digits become the one byte they spell. Nothing is lost on bad input: an escape byte that does
// not start a valid escape stays in the text as it is.
#pragma once

#include <cstddef>

// Decodes text[0, length) in place and returns the decoded length, never more than length. An escape
// is the escape byte and two hexadecimal digits of either case; it becomes the byte they spell,
// except a value of 0, which stays as its three bytes (a zero byte would end a C string). Any other
// escape byte stays as it is and decoding goes on with the byte after it; so does every other
// byte, zero bytes included. Nothing at or past text[length] is read or written, and no terminator is
// written.
size_t DecodeEscapes(char* text, size_t length, char escape) noexcept;

// Quoted-printable as a whole text, such as a mail body: the escapes as DecodeEscapes decodes "="
// escapes, and a soft line break ("=", perhaps blanks, then LF or CR LF; or "=" as the text's last
// byte) dropped, joining the lines around it; line ends stay as they are. Writes to out, which is
// text itself or length bytes apart from it, and returns how many bytes it wrote.
size_t DecodeQuotedPrintableText(const char* text, size_t length, char* out) noexcept;

// Whether the escape byte followed by these two bytes is a valid escape: both hexadecimal digits,
// and not both "0".
bool IsValidEscape(char high, char low) noexcept;
