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

/* Conventions. A result of 0 from a test means yes, 1 no; offsets, counts and lengths are int.
 * A lead byte is 0x81-0x9F or 0xE0-0xFC, a trail byte 0x40-0x7E or 0x80-0xFC: a lead byte and the
 * byte after it are one character, but a lead byte right before the terminator stands alone.
 * Output buffers are the caller's and never checked: each routine below says what it needs.
 * Process-wide and unguarded: the continuations of mbstrtok and strword and the prepared
 * Boyer-Moore pattern; use the library from one thread at a time.
 *
 * Output room: mbdelspace1, mbdelspace3, GetFilename, GetDirectory and GetExtension need
 * strlen of their source + 1 bytes (or the source itself); gettoken the longest word that strword
 * finds in its text, plus its terminator.
 *
 * Work buffers never overflow:
 * - gettoken works on a copy of at most 999 bytes and Rekkc on one of at most 259; longer texts
 *   are refused (gettoken writes "", Rekkc gives its not-found value), as are offsets and words
 *   outside the text.
 * - GetFilename, GetDirectory and GetExtension use no work buffer: a path of any length is split.
 * - wordcheck rejects a match that reaches past the terminator; velk_nthctype gives 9 for an
 *   offset outside 0..strlen(string); bmstrstr gives null with nothing prepared, an empty
 *   prepared pattern, or a pattern shorter than the prepared one.
 * - parse_filename needs 255 + strlen(specification) + 2 bytes of directory and
 *   strlen(specification) + 1 (at least 4) of name; a current directory longer than 255 bytes
 *   makes it return 1 with both untouched.
 * Kinds from velk_nthctype: 0 alphanumeric, 1 punctuation, 2 half-width katakana, 3 katakana,
 * 4 hiragana, 5 kanji, 6 full-width alphanumeric, 7 other full-width symbol, 9 other single byte,
 * 10 other double-byte code, 11 empty string.
 * Drives for parse_filename: C: is the root of the file system and the only drive (other letters
 * mean C:); its current directory is the working directory written with backslashes. A leading
 * backslash means the root, a name without one the current directory. */

/* Identification: returns 0. */
TOLVA_API int ZoExType(void);

/* Returns 6, the version of this library (libtolva.so.6). */
TOLVA_API int GetExDllVersion(void);

/* Writes the empty string into buffer and returns buffer. */
TOLVA_API char* GetLanguage(char* buffer);

/* In place, ASCII small letters outside double-byte characters become capitals; returns string. */
TOLVA_API char* mbstrupr(char* string);

/* In place, ASCII capitals outside double-byte characters become small letters; returns string. */
TOLVA_API char* mbstrlwr(char* string);

/* Next token between delimiter characters (string starts a scan, null continues it), or null. */
TOLVA_API char* mbstrtok(char* string, const char* delimiters);

/* Changes nothing; returns string. */
TOLVA_API char* mbstrconv(char* string);

/* 0 when a double-byte character starts at byte offset of string. */
TOLVA_API int is_nth_kanji(int offset, const char* string);

/* 0 when byte offset of string is the trail byte of a double-byte character. */
TOLVA_API int is_nth_kanji2(int offset, const char* string);

/* Kind of the character covering byte offset of string (the kinds are listed above). */
TOLVA_API int velk_nthctype(int offset, const char* string);

/* Copies source without leading ASCII and full-width spaces (destination may be source). */
TOLVA_API char* mbdelspace1(char* destination, const char* source);

/* Copies source keeping the first byte of each white-space run (destination may be source). */
TOLVA_API char* mbdelspace3(char* destination, const char* source);

/* Next English word (non-empty text starts a scan, null or "" continues it), or null. */
TOLVA_API char* strword(char* text);

/* Writes the word count words from the one at offset into output; ends any strword scan. */
TOLVA_API void gettoken(int count, int mode, int offset, int reserved, const char* text, char* output);

/* The first clause boundary of text (mode 0 forward, 1 reversed text), or its terminator. */
TOLVA_API char* getSF(int mode, const char* text);

/* 0 or 1: whether pattern stands after (type 1, 11, 0, -9) or before (2, 12, -1, -10) the word. */
TOLVA_API int Rekkc(int type, int fold, int mode, int word_offset, int word_length, const char* text,
                    const char* pattern);

/* 1 when the match of length bytes at offset does not stand as a word under mode, else 0. */
TOLVA_API int wordcheck(int mode, const char* text, int offset, int length);

/* Prepares pattern for bmstrstr, for the whole process until the next call. */
TOLVA_API void bminitialize(const char* pattern);

/* The first byte-wise match in text of the prepared pattern, passed again as pattern, or null. */
TOLVA_API char* bmstrstr(const char* text, const char* pattern);

/* The first match of pattern in text compared character by character, or null. */
TOLVA_API char* mbstrstr(const char* text, const char* pattern);

/* Reverses the bytes of string in place; returns string. */
TOLVA_API char* mbstrrev(char* string);

/* Compares unsigned bytes: -1, 0 or 1. */
TOLVA_API int mbstrcmp(const char* a, const char* b);

/* Difference of the first differing bytes with A-Z read as a-z; 0 when equal. */
TOLVA_API int mbstricmp(const char* a, const char* b);

/* Difference of the first differing bytes among the first count; 0 when equal or count <= 0. */
TOLVA_API int mbstrncmp(const char* a, const char* b, int count);

/* mbstrncmp with A-Z read as a-z. */
TOLVA_API int mbstrnicmp(const char* a, const char* b, int count);

/* Directory and name pattern for a listing from a typed file specification; 0, or 1 when not found. */
TOLVA_API int parse_filename(char* directory, char* name, char* specification);

/* Writes the part of path after its last backslash, in capitals (output may be path). */
TOLVA_API void GetFilename(const char* path, char* output);

/* Writes the part of path up to its last backslash, in capitals (output may be path). */
TOLVA_API void GetDirectory(const char* path, char* output);

/* Writes the extension of path's file name, in capitals (output may be path). */
TOLVA_API void GetExtension(const char* path, char* output);

/* Kanji code conversion: in place, one string per call, never longer than the input. */

/* Converts EUC text to Shift_JIS in place; an invalid unit ends the string there. A unit 0x8E +
 * 0xA1..0xDF becomes that single half-width katakana byte; any other 0x8E unit ends the string.
 * Returns text. */
TOLVA_API char* euc2sjis(char* text);

/* Converts 7-bit JIS text (kanji runs between ESC $ @ / ESC $ B and ESC ( J / ESC ( B) to Shift_JIS
 * in place; an invalid pair ends the string there. Returns text. */
TOLVA_API char* jis2sjis(char* text);

#ifdef __cplusplus
}
#endif

#endif /* TOLVA_H */
