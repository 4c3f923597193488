/*
 * Tests DecodeMail, DecodeMailForList and CMailDecoder, which turn a raw mail into readable text.
 * They find the MIME parts, undo transfer encodings and charsets, and give attachments and parts
 * they do not open one label line each. Fixture mails are compared with stored .txt files, and
 * small inline mails check the structure rules. The list variant checks the choice between code
 * page 932 and UTF-8. MailLineEnds sets the line ends of the output.
 */
#include "MailDecoder.h"

#include "TextDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFixture(const std::string& name) {
    // The file is read in binary mode so CR LF bytes survive. A missing file yields an empty
    // string, which the test asserts against.
    std::ifstream in(std::string(VUX_SOURCE_DIR) + "/tests/decode/fixtures/mail/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line ends of the output follow the mail's first line.
MailLineEnds LineEndsOf(const std::string& mail) {
    // Traces: in "a\r\nb", lf is 2 and mail[1] is CR, giving CrLf. A leading LF, or no LF at all,
    // gives Lf.
    const size_t lf = mail.find('\n');
    return lf != std::string::npos && lf > 0 && mail[lf - 1] == '\r' ? MailLineEnds::CrLf : MailLineEnds::Lf;
}

TEST(DecodeMail, WholeMailFixtures) {
    const struct {
        const char* name;
        bool bFitsCp932;
        const char* what;
    } fixtures[] = {
        {"alternative", true,
         "multipart/alternative: the JIS text, not its HTML twin; a Subject split in a run"},
        {"nested", false,
         "Shift_JIS with IBM rows, a forwarded message with EUC-JP (JIS X 0212, which code page "
         "932 lacks) and an RFC 2231 name"},
        {"utf16", false, "Base64 UTF-16 with characters beyond code page 932"},
        {"html-only", true, "an HTML-only mail in EUC-JP as text"},
    };
    for (const auto& f : fixtures) {
        const std::string mail = ReadFixture(std::string(f.name) + ".eml");
        ASSERT_FALSE(mail.empty()) << f.name;
        // The mail's own line ends are passed, so each .txt file can keep the line ends its .eml
        // has.
        const CDecodedMail decoded = DecodeMail(mail, LineEndsOf(mail));
        EXPECT_EQ(decoded.text, ReadFixture(std::string(f.name) + ".txt")) << f.what;
        EXPECT_EQ(decoded.bFitsCp932, f.bFitsCp932) << f.what;
        // The UTF-8 bytes of U+FFFD must not appear, so every byte of the fixtures has to decode.
        EXPECT_EQ(decoded.text.find("\xEF\xBF\xBD"), std::string::npos) << f.what;
    }
}

struct MailCase {
    std::string mail;
    std::string text; // with LF line ends
    const char* why;
};

TEST(DecodeMail, StructureAndAttachments) {
    // Traces: "Subject: x\n\nbody" gains a final LF. Attachment sizes count decoded bytes:
    // "hidden" is 6 because the LF before "--b" belongs to the boundary, "PK" is 2, and Base64
    // "AAEC" (4 characters) is 3 bytes.
    const MailCase cases[] = {
        {"\x82\xB1\x82\xEA\x82\xCD\x96\x7B\x95\xB6\n\x82\xC5\x82\xB7\n", "これは本文\nです\n",
         "text pasted without headers, no label"},
        {"Subject: x\n\nbody", "Subject: x\n\nbody\n", "a last line without line end gets one"},
        {"Content-Type: multipart/mixed; boundary=b\n\n--b\n\none\n--bb\n\nstill one\n--b\n\ntwo\n",
         "one\n--bb\n\nstill one\n\ntwo\n", "a longer boundary is text; a part never closed runs to the end"},
        {"Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain; name=a.txt\n"
         "Content-Disposition: attachment\n\nhidden\n--b\nContent-Type: application/zip; name=\"z.zip\"\n\n"
         "PK\n--b\nContent-Type: application/octet-stream\nContent-Transfer-Encoding: "
         "base64\n\nAAEC\n--b--\n",
         "[添付] a.txt (text/plain, 6 bytes)\n[添付] z.zip (application/zip, 2 bytes)\n"
         "[添付] (名前なし) (application/octet-stream, 3 bytes)\n",
         "attachments only: names from either field, decoded sizes"},
        {"Content-Type: multipart/alternative; boundary=b\n\n--b\nContent-Type: "
         "text/html\n\n<p>a&amp;b</p>\n--b--\n",
         "a&b\n", "an alternative with HTML only"},
        {"Content-Type: multipart/mixed\n\nno boundary given\n", "no boundary given\n",
         "a multipart without its boundary is text"},
        {"Content-Type: text/plain; charset=utf-8\n\nok\xFF\xE3\x81\x82\n", "ok\xFF\xE3\x81\x82\n",
         "a byte that decodes in no set is kept as it is"},
        {"Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n44GCCuOBhAo=\n",
         "あ\nい\n", "line ends inside a Base64 part become the mail's"},
        {"Content-Type: message/rfc822\n\nSubject: inner\nContent-Type: text/plain\n\nx\n",
         "Subject: inner\n\nx\n", "a message as the whole body"},
    };
    for (const MailCase& c : cases)
        EXPECT_EQ(DecodeMail(c.mail, MailLineEnds::Lf).text, c.text) << c.why;
    // Called with one argument, DecodeMail outputs CR LF, so every LF here becomes CR LF.
    EXPECT_EQ(DecodeMail("Subject: x\n\na\nb\n").text, "Subject: x\r\n\r\na\r\nb\r\n")
        << "CR LF for the lists";
}

// What the desktop's lists take: code page 932 bytes when the text fits, else UTF-8.
TEST(DecodeMailForList, Cp932WhenItFitsElseUtf8) {
    // Both inputs are UTF-8 encoded words. The first character fits code page 932, so the bytes
    // come out as code page 932 with bUtf8 false. The second does not fit, so the whole text stays
    // UTF-8.
    const CMailListText fits = DecodeMailForList("Subject: =?UTF-8?B?44GC?=\n\n\xE2\x91\xA0\n");
    EXPECT_FALSE(fits.bUtf8);
    EXPECT_EQ(fits.bytes, "Subject: \x82\xA0\r\n\r\n\x87\x40\r\n");
    const CMailListText beyond = DecodeMailForList("Subject: =?UTF-8?B?8J+YgA==?=\n\nx\n");
    EXPECT_TRUE(beyond.bUtf8);
    EXPECT_EQ(beyond.bytes, "Subject: \xF0\x9F\x98\x80\r\n\r\nx\r\n");
}

// Nested deeper than the decoder opens: still one line per level that it would not open, no crash.
TEST(DecodeMail, DeepNestingStops) {
    std::string mail;
    // 200 nested levels, each declaring boundary b<i> and opening it with "--b<i>"; no part is
    // ever closed.
    for (int i = 0; i < 200; ++i)
        mail += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\n\n--b" +
                std::to_string(i) + "\n";
    mail += "\nbottom\n";
    const CDecodedMail decoded = DecodeMail(mail, MailLineEnds::Lf);
    // The test checks only that a label for a multipart level appears and that the deepest body
    // text never shows.
    EXPECT_NE(decoded.text.find("[添付] (名前なし) (multipart/mixed"), std::string::npos);
    EXPECT_EQ(decoded.text.find("bottom"), std::string::npos);
}

// A part larger than one decoding chunk comes out as the whole part decoded at once, and every
// piece handed to the writer is whole characters.
TEST(DecodeMail, LargePartInPieces) {
    std::string body;
    // Shift_JIS lines, each with its own counter, are added until the body reaches at least 300000
    // bytes.
    for (int i = 0; body.size() < 300000; ++i)
        body +=
            "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 " + std::to_string(i) + "\r\n";
    const std::string mail = "Content-Type: text/plain; charset=Shift_JIS\r\n\r\n" + body;
    std::string text;
    bool bWholeCharacters = true;
    // Each piece is decoded alone as UTF-8; any invalid byte would mean the piece ends inside a
    // multibyte character.
    CMailDecoder decoder(
        [&](std::string_view piece) {
            bWholeCharacters =
                bWholeCharacters && DecodeText(CCharset{CharsetKind::Utf8, {}}, piece).nInvalid == 0;
            text.append(piece);
        },
        MailLineEnds::CrLf);
    decoder.Decode(mail);
    EXPECT_TRUE(bWholeCharacters);
    // The expected text is the body alone, decoded in one call. It already uses CR LF, matching
    // the CrLf output.
    EXPECT_EQ(text, DecodeText(CCharset{CharsetKind::Cp932, {}}, body).text);
}

} // namespace
