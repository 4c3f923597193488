// URL encoding: "%" and two hexadecimal digits become one byte; "+" stays "+".
#pragma once

#include "DecodeEscapes.h"

// Decodes the URL escapes of a zero-terminated line in place; a "%" that starts no valid escape
// stays. The result is never longer than the input and is zero-terminated.
void DecodeURL(char* line) noexcept;
