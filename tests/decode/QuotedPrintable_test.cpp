/*
 * Tests DecodeQuotedPrintable and DecodeQEncoding, which append decoded bytes to an output string.
 * Any '=' that starts neither a valid escape nor a soft break is copied through as it is, so no
 * input byte is lost.
 */
#include "QuotedPrintable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string in;
    std::string out;
    const char* why;
};

TEST(DecodeQuotedPrintable, LosslessForBadEscapes) {
    // Traces: in "x=4Gy", 'G' is not a hex digit, so all five bytes stay. "=00" stays as text
    // rather than becoming a zero byte. Blanks after '=' still make a soft break ("ab=  \r\ncd"
    // gives "abcd"). A final '=' is dropped.
    const Case cases[] = {
        {"=41=42=43", "ABC", "escapes, upper case"},
        {"=e3=81=82", "あ", "escapes, lower case"},
        {"x=4Gy", "x=4Gy", "bad low digit stays"},
        {"=G4z", "=G4z", "bad high digit stays"},
        {"=00tail", "=00tail", "=00 stays as three characters"},
        {"a=b c", "a=b c", "a plain equals sign"},
        {"abc=4", "abc=4", "escape cut by the end"},
        {"ab=\r\ncd=\nef\r\n", "abcdef\r\n", "soft breaks with CR LF and bare LF"},
        {"ab=  \r\ncd", "abcd", "blanks after the soft break's equals sign"},
        {"ab= x\r\n", "ab= x\r\n", "an equals sign before text is no break"},
        {"end=", "end", "a soft break at the very end"},
        {"=1B$B$\"=1B(B\r\n", "\x1B$B$\"\x1B(B\r\n", "JIS inside, line end kept"},
    };
    for (const Case& c : cases) {
        std::string out;
        DecodeQuotedPrintable(c.in, out);
        EXPECT_EQ(out, c.out) << c.why;
    }
    std::string word;
    // Trace: '_' becomes a space, "=5F" becomes '_', and "=3D" becomes '='. The last '=' has
    // nothing after it and is kept, giving "a b_==".
    DecodeQEncoding("a_b=5F=3D=", word);
    EXPECT_EQ(word, "a b_==") << "Q: underscore is a space, a last equals sign stays";
}

} // namespace
