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

/* Results of the tests below: 0 means yes, 1 means no. Offsets, counts and lengths are int.
 * A Shift_JIS lead byte is 0x81-0x9F or 0xE0-0xFC, a trail byte 0x40-0x7E or 0x80-0xFC; a lead byte
 * and the byte after it form one character, and a lead byte right before the terminator stands
 * alone. Output buffers are the caller's and are never checked: each routine says what it needs.
 * Three pieces of state are process-wide and unguarded (the continuations of mbstrtok and strword,
 * the prepared Boyer-Moore pattern): use the library from one thread at a time. */

/* Identification. Returns 0. */
TOLVA_API int ZoExType(void);

/* Returns 6, the version of this library (libtolva.so.6). */
TOLVA_API int GetExDllVersion(void);

/* Writes the empty string into buffer (one zero byte) and returns buffer. */
TOLVA_API char* GetLanguage(char* buffer);

/* ASCII small letters become capitals in place; double-byte characters are left alone. Returns string. */
TOLVA_API char* mbstrupr(char* string);

/* ASCII capitals become small letters in place; double-byte characters are left alone. Returns string. */
TOLVA_API char* mbstrlwr(char* string);

/* Tokenizer over a set of single- or double-byte delimiter characters: a non-null string starts a
 * scan, null continues the last one (process-wide). Writes a zero over the delimiter that ends the
 * token (both bytes of a double-byte one). Returns the token, or null when none is left. */
TOLVA_API char* mbstrtok(char* string, const char* delimiters);

/* Changes nothing. Returns string. */
TOLVA_API char* mbstrconv(char* string);

/* 0 when a double-byte character starts at byte offset of string, else 1 (also for offsets
 * outside the string, which are never read past its terminator). */
TOLVA_API int is_nth_kanji(int offset, const char* string);

/* 0 when byte offset of string is the trail byte of a double-byte character, else 1. */
TOLVA_API int is_nth_kanji2(int offset, const char* string);

/* Kind of the character covering byte offset: 0 alphanumeric, 1 punctuation, 2 half-width
 * katakana, 3 katakana, 4 hiragana, 5 kanji, 6 full-width alphanumeric, 7 other full-width
 * symbol, 9 other single byte, 10 other double-byte code, 11 empty string. An offset outside
 * 0..strlen(string) gives 9 without reading past the terminator. */
TOLVA_API int velk_nthctype(int offset, const char* string);

/* Copies source without its leading ASCII and full-width (0x81 0x40) spaces into destination
 * (source itself, or strlen(source) + 1 bytes). Returns destination. */
TOLVA_API char* mbdelspace1(char* destination, const char* source);

/* Copies source keeping only the first byte of each run of white space (0x09-0x0D, 0x20) into
 * destination (source itself, or strlen(source) + 1 bytes). Returns destination. */
TOLVA_API char* mbdelspace3(char* destination, const char* source);

/* English word tokenizer (separators: white space and punctuation, but 3.14, 1,000 and don't
 * stay whole): a non-empty text starts a scan, null or "" continues the last one (process-wide).
 * Writes a zero over the separator that ends the word. Returns the word, or null. */
TOLVA_API char* strword(char* text);

/* Copies into output (room for the longest word of text) the word count words after (count > 0)
 * or before (count < 0) the word at byte offset of text; mode 1 stops at the clause boundary.
 * reserved is unused; text is not changed. A text of 1000 bytes or more (the work buffer holds
 * 999 and a terminator) or an offset outside 0..strlen(text) is refused: output becomes "".
 * Ends any strword scan in progress. */
TOLVA_API void gettoken(int count, int mode, int offset, int reserved, const char* text, char* output);

/* The first clause boundary of text (mode 0 forward text, mode 1 reversed text), or its terminator. */
TOLVA_API char* getSF(int mode, const char* text);

/* Looks for pattern after (type 1, 11, 0, -9) or before (type 2, 12, -1, -10; pattern given
 * reversed) the word of word_length bytes at word_offset; fold 1 matches full-width capitals of
 * text as small letters. Type > 0: 0 when found; type <= 0: 1 when found. A text of 260 bytes or
 * more (the work buffer holds 259 and a terminator), or a word outside the text, is refused with
 * the not-found value. */
TOLVA_API int Rekkc(int type, int fold, int mode, int word_offset, int word_length, const char* text,
                    const char* pattern);

/* 1 when the match of length bytes at offset of text does not stand as a word under mode (0, 1,
 * 2, 3, 11, 13, 21, 23, 31, 33; any other mode always rejects), else 0. A match reaching past
 * the terminator, or a negative offset or length, is rejected. */
TOLVA_API int wordcheck(int mode, const char* text, int offset, int length);

/* Prepares pattern for bmstrstr (process-wide, until the next call). */
TOLVA_API void bminitialize(const char* pattern);

/* The first match in text of the prepared pattern, which must be passed again as pattern; byte-wise.
 * Null when nothing was prepared, the prepared pattern is empty, or pattern is shorter than it. */
TOLVA_API char* bmstrstr(const char* text, const char* pattern);

/* The first place where pattern occurs in text, compared character by character (a pattern ending
 * in a lone lead byte matches only at the end of text); text itself for an empty pattern; or null. */
TOLVA_API char* mbstrstr(const char* text, const char* pattern);

/* Reverses the bytes of string in place (double-byte characters included). Returns string. */
TOLVA_API char* mbstrrev(char* string);

/* Compares unsigned bytes: -1, 0 or 1. */
TOLVA_API int mbstrcmp(const char* a, const char* b);

/* Compares unsigned bytes with A-Z read as a-z (inside double-byte characters too): the difference
 * of the first differing bytes, 0 when equal. */
TOLVA_API int mbstricmp(const char* a, const char* b);

/* As a byte comparison of at most count bytes: the difference of the first differing bytes; 0 for
 * a count of 0 or below. */
TOLVA_API int mbstrncmp(const char* a, const char* b, int count);

/* mbstrncmp with A-Z read as a-z. */
TOLVA_API int mbstrnicmp(const char* a, const char* b, int count);

/* Resolves a file specification as typed (changed in place: full-width small letters become
 * capitals) into a directory with a trailing backslash and a name pattern for a listing. Drive C:
 * is the root of the file system and the current directory is the process's working directory
 * (written with backslashes); other drives fall back to C:. A leading backslash means the root, a
 * name without one the current directory. directory needs 255 + strlen(specification) + 2 bytes,
 * name strlen(specification) + 1 and at least 4. Returns 0, or 1 when a look-up finds nothing or
 * the current directory is longer than 255 bytes (outputs untouched). */
TOLVA_API int parse_filename(char* directory, char* name, char* specification);

/* Writes the part of path after its last backslash, ASCII letters in capitals, into output
 * (strlen(path) + 1 bytes, or path itself). A 0x5C trail byte is never a separator; any length. */
TOLVA_API void GetFilename(const char* path, char* output);

/* Writes the part of path up to and including its last backslash, ASCII letters in capitals, into
 * output (strlen(path) + 1 bytes, or path itself); "" when there is none. Any length. */
TOLVA_API void GetDirectory(const char* path, char* output);

/* Writes the extension of the file name part of path (after its last ".", unless the name starts
 * with "."), ASCII letters in capitals, into output (strlen(path) + 1 bytes, or path itself). */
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
