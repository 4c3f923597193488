#include "DecodeEscapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string in;
    std::string out;
    const char* why;
};

// A whole Quoted-printable text, as a mail body carries it: into another buffer and in place, and
// each case also after a run of plain bytes, so that the escapes fall where the decoder looks at
// sixteen bytes at a time and near the text's end.
TEST(DecodeQuotedPrintableText, LosslessForBadEscapesAndJoinsSoftBreaks) {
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
        {"ab=\rx", "ab=\rx", "a CR alone is no line end"},
        {"end=", "end", "a soft break at the very end"},
        {"end= ", "end= ", "blanks after a last equals sign: no break"},
        {"=1B$B$\"=1B(B\r\n", "\x1B$B$\"\x1B(B\r\n", "JIS inside, line end kept"},
    };
    for (const std::string& before : {std::string(), std::string(21, 'p')}) {
        for (const Case& c : cases) {
            const std::string in = before + c.in;
            std::string out(in.size(), '\xff');
            out.resize(DecodeQuotedPrintableText(in.data(), in.size(), out.data()));
            EXPECT_EQ(out, before + c.out) << c.why << ", after " << before.size() << " bytes";
            std::string inPlace = in;
            inPlace.resize(DecodeQuotedPrintableText(inPlace.data(), inPlace.size(), inPlace.data()));
            EXPECT_EQ(inPlace, before + c.out) << c.why << ", in place";
        }
    }
}

} // namespace
