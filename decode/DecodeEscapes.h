// The escape decoder that DecodeQP and DecodeURL share: an escape byte and two hexadecimal digits
// become the one byte they spell.
#pragma once

#include <cstddef>

// Decodes text[0, length) in place and returns the decoded length, never more than length. The high
// digit "0"-"9", "A"-"F", "a"-"f" gives 0-15 (any other byte 0); an invalid low digit makes the whole
// value 0. An escape whose value is 0, or with fewer than two bytes after it, ends the text just
// before the escape byte; so does a zero byte. Nothing at or past text[length] is read or written,
// and no terminator is written.
size_t DecodeEscapes(char* text, size_t length, char escape) noexcept;
