// The JIS and EUC to Shift_JIS conversion engine: in place, one pass, no table, the length given.
// jis2sjis and euc2sjis are built on it, and the program's own steps call it directly, with
// on_invalid::keep so that nothing of a line is ever dropped.
#pragma once

#include <cstddef>

namespace tolva {

// What a converter does at a pair or unit it cannot convert.
enum class on_invalid {
    stop, // the text ends there (the contract of the exported converters)
    keep  // the bytes stay as they are and conversion goes on
};

// 7-bit JIS to Shift_JIS: ESC $ @ and ESC $ B open a kanji run of JIS X 0208 pairs, ESC ( J and
// ESC ( B close it; every other byte outside a run passes unchanged.
// With on_invalid::stop (text[0, length) must hold no zero byte), a kanji-out counts only after a
// converted pair, and a pair that is not valid or complete ends the text.
// With on_invalid::keep, a kanji-out closes a run anywhere, and at a pair that is not valid or
// complete the run ends without a trace: single-byte mode resumes at the pair's first byte, which
// is copied (or opens a new run, when it begins a kanji-in). So every byte outside the escape
// sequences and the converted pairs stays, in order; a run left open before a line end keeps it.
// Returns the converted length, never more than length; nothing at or past text[length] is touched.
size_t jis_to_sjis(unsigned char* text, size_t length, on_invalid mode) noexcept;

// EUC to Shift_JIS: two bytes in 0xA1-0xFE are a JIS X 0208 code, 0x8E and a byte in 0xA1-0xDF a
// half-width katakana (that byte); bytes below 0x8E, 0x8F, 0xA0 and 0xFF pass unchanged.
// With on_invalid::stop (no zero byte in the text), any other unit ends the text, and the two bytes
// after 0x8F convert as a JIS X 0208 code.
// With on_invalid::keep, a unit that cannot be converted keeps its first byte and conversion goes on
// at its second byte; a JIS X 0212 character (0x8F and two bytes in 0xA1-0xFE) has no Shift_JIS
// code and stays as its three bytes.
size_t euc_to_sjis(unsigned char* text, size_t length, on_invalid mode) noexcept;

} // namespace tolva
