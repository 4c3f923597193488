// Quoted-printable: "=" and two hexadecimal digits become one byte.
#pragma once

#include "DecodeEscapes.h"

// Decodes the Quoted-printable escapes of a zero-terminated line in place; a malformed escape ends the
// line early. The result is never longer than the input and is zero-terminated.
void DecodeQP(char* line) noexcept;
