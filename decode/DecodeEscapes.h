// The escape decoder that DecodeQP and DecodeURL share: an escape byte and two hexadecimal digits
// become the one byte they spell. Nothing is lost on bad input: an escape byte that does not start
// a valid escape stays in the text as it is.
#pragma once

#include <cstddef>

// Decodes text[0, length) in place and returns the decoded length, never more than length. An escape
// is the escape byte and two hexadecimal digits of either case; it becomes the byte they spell,
// except a value of 0, which stays as its three bytes (a zero byte would end a C string). Any other
// escape byte stays as it is and decoding goes on with the byte after it; so does every other
// byte, zero bytes included. Nothing at or past text[length] is read or written, and no terminator is
// written.
size_t DecodeEscapes(char* text, size_t length, char escape) noexcept;

// Whether the escape byte followed by these two bytes is a valid escape: both hexadecimal digits,
// and not both "0".
bool IsValidEscape(char high, char low) noexcept;
