// Text helpers shared by the path routines.
#pragma once

#include <cstddef>

namespace tolva {

// Offset just after the last backslash that stands as a character of its own; 0 without one.
size_t name_start(const unsigned char* path);

// Copies count bytes to out and terminates them, ASCII small letters outside double-byte
// characters in capitals. out may be from itself or lie before it.
void copy_upper(const unsigned char* from, size_t count, unsigned char* out);

} // namespace tolva
