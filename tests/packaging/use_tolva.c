/* A program of someone else's that uses the installed library: it includes only <tolva.h>, is
 * built with the flags of the installed tolva.pc or CMake package, and converts one JIS line. */
#include <tolva.h>

#include <stdio.h>
#include <string.h>

int main(void) {
    /* "漢字" in JIS between its escape sequences becomes its two Shift_JIS characters. */
    char line[] = "\x1b$B4A;z\x1b(B!";
    const char expected[] = "\x8a\xbf\x8e\x9a!";
    jis2sjis(line);
    if (strcmp(line, expected) != 0) {
        fprintf(stderr, "jis2sjis gave the wrong bytes\n");
        return 1;
    }
    puts("jis2sjis converted");
    return 0;
}
