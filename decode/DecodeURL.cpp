/*
 * Decodes "%" escapes in place, then ends the line with a zero at the decoded length that
 * DecodeEscapes returns.
 */
#include "DecodeURL.h"

#include <cstring>

void DecodeURL(char* line) noexcept {
    line[DecodeEscapes(line, std::strlen(line), '%')] = 0;
}
