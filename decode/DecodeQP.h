// Quoted-printable: "=" and two hexadecimal digits become one byte.
#pragma once

#include "DecodeEscapes.h"

// Decodes the Quoted-printable escapes of a zero-terminated line in place (soft line breaks are
// joined before, by CSoftBreakJoiner); an "=" that starts no valid escape stays. The result is never
// longer than the input and is zero-terminated.
void DecodeQP(char* line) noexcept;
