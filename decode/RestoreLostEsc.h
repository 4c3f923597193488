// Puts back the ESC bytes of JIS text that lost them on the way, or shows them as "?" or as the two
// characters "^[": "$B" + JIS X 0208 pairs + "(B" becomes ESC "$B" ... ESC "(B". Unlike the ESC
// restoration command, which puts an ESC before every "$B" and "(B", a run is restored only when
// it is valid JIS: a kanji-in, at least one pair, every pair an assigned code, and a kanji-out or
// a line end after the last pair (a half-width katakana run after "(I" needs the kanji-out). So
// ordinary text such as "$Book", "US$B" or "(B)" is left as it is.
#pragma once

#include "DecodeChain.h"

#include <string>
#include <string_view>

// Appends `bytes` to out with the ESC bytes that `repair` says were lost put back; returns the
// number of runs restored (0: nothing to restore, and out holds the bytes unchanged).
size_t RestoreLostEsc(std::string_view bytes, EscRepair repair, std::string& out);

// True when the JIS X 0208 code (row byte high, cell byte low) has a character in code page 932.
bool IsAssignedJisCode(unsigned code) noexcept;
