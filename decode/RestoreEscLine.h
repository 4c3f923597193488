// Puts back the ESC bytes that JIS text lost on the way, so that jis2sjis recognises its runs again.
#pragma once

#include <string>
#include <string_view>

// Inserts an ESC (0x1B) before every "$B" and every "(B" of the line, growing it as needed. Only the
// two bytes are looked at: an ESC already there gets a second one, as does a plain-text "$B".
void RestoreEscLine(std::string& line);

// The length of the line once restored: its length plus one for every "$B" and "(B".
size_t RestoreEscLength(std::string_view line) noexcept;
