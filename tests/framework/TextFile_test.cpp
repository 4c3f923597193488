// Text files: what a file's bytes become (its form told by marks, UTF-8 validity and the first line
// end; a zero byte refused), and lines written in a chosen form, refused at the first character the
// form cannot hold instead of writing "?" or U+FFFD.
#include "TextFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enum TextEncoding;

// Each case passes raw file bytes to TextFromFileBytes, which says whether they are text and, when
// they are, rewrites them in place and reports the form they were read in.
TEST(TextFromFileBytes, FormsOfText) {
    const struct {
        const char* pszWhy;
        std::string in;
        FileTextResult result;
        std::string text; // when Text
        // The form the call must report: its encoding, and whether the first line end was a bare
        // LF, as in "a\nb\r\nc\n" giving {Cp932, true}.
        CTextFileForm form;
    } cases[] = {
        {"Shift_JIS with CR LF goes through byte for byte",
         "\x82\xa0\r\nb",
         FileTextResult::Text,
         "\x82\xa0\r\nb",
         {Cp932, false}},
        {"the first line end decides: bare LF, so every bare LF gets a CR",
         "a\nb\r\nc\n",
         FileTextResult::Text,
         "a\r\nb\r\nc\r\n",
         {Cp932, true}},
        {"a first CR LF leaves later bare LFs alone",
         "a\r\nb\nc",
         FileTextResult::Text,
         "a\r\nb\nc",
         {Cp932, false}},
        {"ASCII only is code page 932", "=1B$B\n", FileTextResult::Text, "=1B$B\r\n", {Cp932, true}},
        {"valid UTF-8 beyond ASCII stays UTF-8, unchanged",
         "\xe3\x81\x82\xf0\x9f\x98\x80",
         FileTextResult::Text,
         "\xe3\x81\x82\xf0\x9f\x98\x80",
         {Utf8, false}},
        {"Shift_JIS that is no UTF-8", "\x88\x9f", FileTextResult::Text, "\x88\x9f", {Cp932, false}},
        {"a UTF-8 mark is dropped", "\xef\xbb\xbfx\n", FileTextResult::Text, "x\r\n", {Utf8, true}},
        {"UTF-16LE with its mark, a surrogate pair",
         std::string("\xff\xfe\x42\x30\x3d\xd8\x00\xde\n\x00", 10),
         FileTextResult::Text,
         "\xe3\x81\x82\xf0\x9f\x98\x80\r\n",
         {Utf8, true}},
        {"UTF-16BE, an unpaired surrogate and half a unit become U+FFFD",
         std::string("\xfe\xff\x00"
                     "A\xd8\x00\x00"
                     "B\x00",
                     9),
         FileTextResult::Text,
         "A\xef\xbf\xbd"
         "B\xef\xbf\xbd",
         {Utf8, false}},
        {"a zero byte: not text", std::string("MZ\x90\x00\x03", 5), FileTextResult::NotText, "", {}},
        {"a zero byte far in counts as well",
         std::string(20000, 'a') + '\0',
         FileTextResult::NotText,
         "",
         {}},
        {"UTF-16 holding U+0000 is not text either",
         std::string("\xff\xfe"
                     "a\x00\x00\x00",
                     6),
         FileTextResult::NotText,
         "",
         {}},
        {"empty", "", FileTextResult::Text, "", {Cp932, false}},
    };
    for (const auto& c : cases) {
        // A copy, because the call rewrites its argument: marks are dropped, UTF-16 becomes UTF-8
        // and bare LFs gain a CR.
        std::string bytes = c.in;
        // Seeded with {Utf8, true}, so a passing case shows the call set the form itself; even the
        // empty input must come back as {Cp932, false}.
        CTextFileForm form{Utf8, true};
        // ASSERT ends the test at the first wrong verdict, since the checks after it assume that
        // verdict.
        ASSERT_EQ(TextFromFileBytes(bytes, form), c.result) << c.pszWhy;
        // For NotText neither the bytes nor the form are compared, so the {} forms in those cases
        // are never read.
        if (c.result != FileTextResult::Text) continue;
        EXPECT_EQ(bytes, c.text) << c.pszWhy;
        EXPECT_EQ(form, c.form) << c.pszWhy;
    }
}

// Every list encoding into every form: what is written, or where it is refused.
TEST(AppendFileText, FormsAndRefusals) {
    // The fields after written have defaults, so a written case can stop there; a refused case
    // gives the line, the byte offset and either a code point or a bad byte.
    const struct {
        const char* pszWhy;
        std::string text;
        TextEncoding encoding;
        CTextFileForm form;
        std::string written; // when written
        bool bRefused = false;
        uint64_t nLine = 0; // when refused
        // Counted from the start of the whole text, not of the line: in that case "ok\r\n" is
        // bytes 0 to 3, x is 4, the next two bytes are 5 and 6, so the refused byte is at 7.
        size_t nOffset = 0;
        // Zero means the refusal is of a malformed byte rather than of a character the form cannot
        // hold.
        uint32_t cp = 0;
        unsigned char byte = 0;
    } cases[] = {
        {"code page 932 as it is", "\x82\xa0\r\nb\r\n", Cp932, {Cp932, false}, "\x82\xa0\r\nb\r\n"},
        {"code page 932 with LF; a CR alone stays",
         "\x82\xa0\r\nc\rd\r\n",
         Cp932,
         {Cp932, true},
         "\x82\xa0\nc\rd\n"},
        {"code page 932 as UTF-8",
         "\x82\xa0\x83\x5c\r\n",
         Cp932,
         {Utf8, false},
         "\xe3\x81\x82\xe3\x82\xbd\r\n"},
        {"code page 932 as UTF-8 with LF", "\x82\xa0\r\n", Cp932, {Utf8, true}, "\xe3\x81\x82\n"},
        {"a byte that decodes to nothing is refused, not written as U+FFFD",
         "ok\r\nx\x82\xa0\xff\r\n",
         Cp932,
         {Utf8, false},
         "",
         true,
         2,
         7,
         0,
         0xff},
        {"a lead byte cut off at the end", "\x82\xa0\x82", Cp932, {Utf8, false}, "", true, 1, 2, 0, 0x82},
        {"UTF-8 as it is, even bytes that do not decode",
         "\xe2\x82\xac\xff\r\n",
         Utf8,
         {Utf8, false},
         "\xe2\x82\xac\xff\r\n"},
        {"UTF-8 that fits, as Shift_JIS",
         "\xe3\x81\x82"
         "a\r\n",
         Utf8,
         {Cp932, true},
         "\x82\xa0"
         "a\n"},
        {"UTF-8 beyond code page 932 refused at its first such character",
         "a\r\n\xe3\x81\x82\xf0\x9f\x98\x80",
         Utf8,
         {Cp932, false},
         "",
         true,
         2,
         6,
         0x1F600},
        {"the euro sign has no code page 932 code",
         "\xe2\x82\xac",
         Utf8,
         {Cp932, false},
         "",
         true,
         1,
         0,
         0x20AC},
        {"a malformed UTF-8 byte is refused as a byte",
         "a\xc3",
         Utf8,
         {Cp932, false},
         "",
         true,
         1,
         1,
         0,
         0xc3},
    };
    // Each case appends one text, in its encoding, to out in the target form; a false result means
    // where holds the first thing that could not be written.
    for (const auto& c : cases) {
        // Starts with "kept:", so a written case shows the call appends to what out already holds
        // instead of replacing it.
        std::string out = "kept:";
        CUnwritableText where;
        const bool bWritten = AppendFileText(c.text, c.encoding, c.form, out, where);
        ASSERT_EQ(bWritten, !c.bRefused) << c.pszWhy;
        if (bWritten) {
            EXPECT_EQ(out, "kept:" + c.written) << c.pszWhy;
            continue;
        }
        EXPECT_EQ(where.nLine, c.nLine) << c.pszWhy;
        EXPECT_EQ(where.nOffset, c.nOffset) << c.pszWhy;
        // bBadByte must be set exactly when the case names no code point; after that only one of
        // cp and byte is compared.
        EXPECT_EQ(where.bBadByte, c.cp == 0) << c.pszWhy;
        if (c.cp)
            EXPECT_EQ(where.cp, c.cp) << c.pszWhy;
        else
            EXPECT_EQ(where.byte, c.byte) << c.pszWhy;
    }
}

// Lines are written one at a time: the line number of a refusal counts from the line given.
TEST(AppendFileText, LineCountedFromTheCallersLine) {
    std::string out;
    CUnwritableText where;
    // The last argument numbers the text's first line, so a euro sign on that first line is
    // reported at 41 rather than 1.
    ASSERT_FALSE(AppendFileText("\xe2\x82\xac\r\n", Utf8, {Cp932, false}, out, where, 41));
    EXPECT_EQ(where.nLine, 41u);
}

} // namespace
