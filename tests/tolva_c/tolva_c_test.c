/* Every export of libtolva.so called from C through tolva.h alone. */
#include "tolva.h"

#include <stdio.h>
#include <string.h>

/* Counts every failed CHECK; main turns any nonzero count into exit status 1. */
static int failures = 0;

/* The do/while(0) makes the macro a single statement, so it nests under an unbraced if. A failure
   prints the file, line and condition text and the run goes on, so one run reports every failed
   check. */
#define CHECK(cond)                                                                                          \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                         \
            ++failures;                                                                                      \
        }                                                                                                    \
    } while (0)

static void identification(void) {
    /* Filled beforehand so the check proves that GetLanguage wrote the terminator at index 0. */
    char language[4] = "abc";
    CHECK(ZoExType() == 0);
    CHECK(GetExDllVersion() == 6);
    CHECK(GetLanguage(language) == language && language[0] == 0);
}

static void classification(void) {
    /* 0x82 is a lead byte and 0xA0 a trail byte, so a double-byte character spans offsets 0..1 and
       'a' sits at 2; code 0x82A0 falls in 0x829F..0x82F1, hence type 4, while the empty string
       gives 11. */
    const char* kana = "\x82\xA0"
                       "a";
    CHECK(is_nth_kanji(0, kana) == 0 && is_nth_kanji(1, kana) == 1);
    CHECK(is_nth_kanji2(1, kana) == 0 && is_nth_kanji2(2, kana) == 1);
    CHECK(velk_nthctype(0, kana) == 4 && velk_nthctype(2, kana) == 0 && velk_nthctype(0, "") == 11);
}

static void case_and_space(void) {
    /* The 0x61 after lead byte 0x82 is a trail byte, so mbstrupr leaves it lowercase while 'a',
       'b' and 'z' change. */
    char text[] = "ab\x82\x61z";
    char out[16];
    CHECK(mbstrupr(text) == text && strcmp(text, "AB\x82\x61Z") == 0);
    CHECK(mbstrlwr(text) == text && strcmp(text, "ab\x82\x61z") == 0);
    CHECK(mbstrconv(text) == text && strcmp(text, "ab\x82\x61z") == 0);
    /* Only leading 0x20 bytes and 0x81 0x40 pairs are dropped; inner spaces stay. */
    CHECK(mbdelspace1(out, "\x81\x40 x y") == out && strcmp(out, "x y") == 0);
    /* Each space run keeps its first byte: here " " stays while "\t" and " " are dropped. */
    CHECK(mbdelspace3(out, "a \t b") == out && strcmp(out, "a b") == 0);
    /* The reversal is byte-wise, so the double-byte pair comes out as 0x61 0x82. */
    CHECK(mbstrrev(text) == text && strcmp(text, "z\x61\x82"
                                                 "ba") == 0);
}

static void comparison(void) {
    CHECK(mbstrcmp("abc", "abd") == -1 && mbstrcmp("b", "a") == 1 && mbstrcmp("", "") == 0);
    CHECK(mbstricmp("ABC", "abc") == 0);
    CHECK(mbstrncmp("abc", "abd", 2) == 0 && mbstrncmp("abc", "abd", 3) == 'c' - 'd');
    CHECK(mbstrnicmp("ABc", "abD", 3) == 'c' - 'd');
}

static void tokenizers(void) {
    /* Writable arrays: both tokenizers write terminators into the text and continue from NULL. */
    char list[] = "*.txt;*.log";
    char words[] = "it's 3.14";
    CHECK(strcmp(mbstrtok(list, ";"), "*.txt") == 0);
    CHECK(strcmp(mbstrtok(NULL, ";"), "*.log") == 0);
    CHECK(mbstrtok(NULL, ";") == NULL);
    CHECK(strcmp(strword(words), "it's") == 0);
    CHECK(strcmp(strword(NULL), "3.14") == 0);
    CHECK(strword(NULL) == NULL);
}

static void words_and_clauses(void) {
    const char* text = "Stop! Now?";
    char word[32];
    CHECK(getSF(0, text) == text + 9);
    gettoken(1, 0, 0, 0, "the quick fox", word);
    CHECK(strcmp(word, "quick") == 0);
    CHECK(wordcheck(1, "cats", 0, 3) == 1 && wordcheck(3, "cat's", 0, 3) == 0);
    CHECK(Rekkc(1, 0, 1, 0, 4, "look at it", "at") == 0);
    CHECK(Rekkc(-9, 0, 1, 0, 4, "look at it", "at") == 1);
}

static void searches(void) {
    const char* text = "xxabcxxabc";
    /* bmstrstr returns NULL until bminitialize has set a pattern length. */
    CHECK(bmstrstr(text, "abc") == NULL); /* nothing prepared yet */
    bminitialize("abc");
    CHECK(bmstrstr(text, "abc") == text + 2);
    CHECK(bmstrstr(text + 3, "abc") == text + 7);
    CHECK(mbstrstr(text, "cx") == text + 4);
    CHECK(mbstrstr("\x82\xA0", "\x82") == NULL);
}

static void paths(void) {
    char out[64];
    char directory[512], name[64];
    char spec[] = "C:\\DOCS\\A*.TXT";
    GetFilename("c:\\\x95\x5C\\a.txt", out);
    CHECK(strcmp(out, "A.TXT") == 0);
    GetDirectory("C:\\\x95\x5C\\A.TXT", out);
    CHECK(strcmp(out, "C:\\\x95\x5C\\") == 0);
    GetExtension("archive.tar.gz", out);
    CHECK(strcmp(out, "GZ") == 0);
    CHECK(parse_filename(directory, name, spec) == 0);
    CHECK(strcmp(directory, "C:\\DOCS\\") == 0 && strcmp(name, "A*.TXT") == 0);
}

static void kanji_conversion(void) {
    char jis[] = "\x1B$B$\"\x1B(B";
    char euc[] = "\xA4\xA2";
    /* ESC $ B opens JIS X 0208; the pair 0x24 0x22 (row even) gives lead 0x23/2 + 0x71 = 0x82 and
       trail 0x22 + 0x7E = 0xA0. */
    CHECK(jis2sjis(jis) == jis && strcmp(jis, "\x82\xA0") == 0);
    CHECK(euc2sjis(euc) == euc && strcmp(euc, "\x82\xA0") == 0);
}

int main(void) {
    identification();
    classification();
    case_and_space();
    comparison();
    tokenizers();
    words_and_clauses();
    searches();
    paths();
    kanji_conversion();
    if (failures) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    puts("all 31 exports answered as expected");
    return 0;
}
