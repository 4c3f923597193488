/* tolva.h: the Shift_JIS (code page 932) string library.
 *
 * Plain C ABI. Every routine works on the caller's zero-terminated byte strings and buffers;
 * nothing is allocated here and nothing is returned that the caller must free.
 * The exports are declared in the order of the library's export table.
 */
#ifndef TOLVA_H
#define TOLVA_H

#if defined(TOLVA_BUILDING)
#define TOLVA_API __attribute__((visibility("default")))
#else
#define TOLVA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Kanji code conversion: in place, one string per call, never longer than the input. */

/* Converts 7-bit JIS text (kanji runs between ESC $ @ / ESC $ B and ESC ( J / ESC ( B) to Shift_JIS
 * in place; an invalid pair ends the string there. Returns text. */
TOLVA_API char* jis2sjis(char* text);

/* Converts EUC text to Shift_JIS in place; an invalid unit ends the string there. A unit 0x8E +
 * 0xA1..0xDF becomes that single half-width katakana byte; any other 0x8E unit ends the string.
 * Returns text. */
TOLVA_API char* euc2sjis(char* text);

#ifdef __cplusplus
}
#endif

#endif /* TOLVA_H */
