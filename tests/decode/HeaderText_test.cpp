/*
 * Checks header decoding: Unfold joins folded lines, DecodeHeaderText turns encoded words and raw
 * bytes into text, and CHeaderBlock splits a mail into fields and body. The B helper builds B
 * encoded words from any bytes, so the cases can split a character or a JIS run across words and
 * put bytes under a label that does not fit them.
 */
#include "HeaderBlock.h"
#include "HeaderText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A "B" encoded word of the bytes.
std::string B(const char* label, const std::string& bytes) {
    // The Base64 alphabet, indexed by a six-bit value.
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Each group of up to three bytes becomes four characters. The bytes pack into 24 bits, with
    // zeros filling a short group, and digits past the real bytes become '='. For a two-byte group
    // n is 2, so digits are written for k = 0 to 2 and one '=' follows.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            text += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return std::string("=?") + label + "?B?" + text + "?=";
}

const std::string kJisA = "\x1B$B$\"\x1B(B";                // あ
const std::string kJisOpenA = "\x1B$B$\"";                  // あ, run left open
const std::string kJisCloseI = "$$\x1B(B";                  // い, then the run closes
const std::string kUtf8Ai = "\xE3\x81\x82\xE3\x81\x84";     // あい
const std::string kSjisTesuto = "\x83\x65\x83\x58\x83\x67"; // テスト
const std::string kEucTesuto = "\xA5\xC6\xA5\xB9\xA5\xC8";  // テスト

struct HeaderCase {
    std::string value; // as written, folds included
    std::string text;
    const char* why;
};

TEST(DecodeHeaderText, EncodedWordsAndTheirBreakages) {
    const HeaderCase cases[] = {
        // RFC 2047's own examples.
        {"=?ISO-8859-1?Q?a?=", "a", "RFC 2047: one word"},
        {"=?ISO-8859-1?Q?a?= b", "a b", "RFC 2047: a word and text"},
        {"=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=", "ab", "RFC 2047: space between words dropped"},
        {"=?ISO-8859-1?Q?a?=\r\n   =?ISO-8859-1?Q?b?=", "ab", "RFC 2047: folded between words"},
        {"=?ISO-8859-1?Q?a_b?=", "a b", "RFC 2047: underscore is a space"},
        {"=?ISO-8859-1?Q?a_b=5F=3D=?=", "a b_==", "Q: =5F is an underscore, a bad escape stays"},
        {"=?ISO-8859-1?Q?a?= =?ISO-8859-2?Q?_b?=", "a b", "RFC 2047: two sets, space inside the word"},
        {"(=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=)", "(ab)", "RFC 2047: in a comment"},
        {"=?ISO-8859-1?Q?Andr=E9?= Pirard <PIRARD@vm1.ulg.ac.be>", "André Pirard <PIRARD@vm1.ulg.ac.be>",
         "RFC 2047: display name"},
        {"=?US-ASCII*EN?Q?Keith_Moore?=", "Keith Moore", "RFC 2231: language in a word"},
        // Japanese mail as it is written.
        {B("UTF-8", kUtf8Ai.substr(0, 2)) + " " + B("UTF-8", kUtf8Ai.substr(2)), "あい",
         "a character split across two B words"},
        {B("ISO-2022-JP", kJisOpenA) + "\r\n " + B("ISO-2022-JP", kJisCloseI), "あい",
         "a JIS run split across folded words"},
        {"Re:" + B("UTF-8", kUtf8Ai) + "end", "Re:あいend", "words without space around them"},
        {"=?utf-8?b?44GC?= =?iso-2022-jp?q?=1B$B$=22=1B(B?=", "ああ", "lower-case b and q, two sets"},
        {B("ISO-2022-JP", "\x1B$B-!-\"|q\x1B(B"), "①②ⅰ", "NEC row 13 and NEC-selected IBM in JIS"},
        {B("Shift_JIS", "\x87\x40\xFA\x40\xFB\xFC"), "①ⅰ髙", "NEC row 13 and IBM in Shift_JIS"},
        {B("EUC-JP", "\x8F\xB0\xA1\xA4\xA2"), "丂あ", "JIS X 0212 in EUC-JP"},
        {"Fwd: " + kSjisTesuto, "Fwd: テスト", "raw Shift_JIS"},
        {"Fwd: " + kEucTesuto, "Fwd: テスト", "raw EUC-JP"},
        {"Fwd: " + kUtf8Ai, "Fwd: あい", "raw UTF-8"},
        {"Fwd: " + kJisA, "Fwd: あ", "raw ISO-2022-JP"},
        {B("US-ASCII", kJisA), "あ", "JIS under a us-ascii label"},
        {B("ISO-2022-JP", kSjisTesuto), "テスト", "Shift_JIS under an ISO-2022-JP label"},
        {B("UTF-8", kEucTesuto), "テスト", "EUC-JP under a UTF-8 label"},
        {B("x-unknown", kSjisTesuto), "テスト", "a label nothing knows"},
        {"=?UTF-8?Q?a=00b=ZZ?=", "a=00b=ZZ", "bad escapes in Q stay"},
        {"=?UTF-8?Q?a=0D=0Ab?=", "a  b", "line breaks brought in become spaces"},
        // Malformed words stay as written.
        {"=?UTF-8?X?abc?=", "=?UTF-8?X?abc?=", "unknown encoding letter"},
        {"=?UTF-8?B?44*GC?=", "=?UTF-8?B?44*GC?=", "not Base64"},
        {"=?UTF-8?Q?abc", "=?UTF-8?Q?abc", "no end"},
        {"=??B?44GC?=", "=??B?44GC?=", "no character set"},
        {"=?UTF-8?Q?a b?=", "=?UTF-8?Q?a b?=", "a space inside"},
        {"50% =? off", "50% =? off", "no word at all"},
    };
    // Each value is unfolded first, so the folded cases test the rule for space between words
    // rather than the fold itself.
    for (const HeaderCase& c : cases)
        EXPECT_EQ(DecodeHeaderText(Unfold(c.value)), c.text) << c.why;
}

// A line break with the blanks around it, empty folded lines included, becomes one space. Leading
// and trailing blanks go, and a bare LF folds as CR LF does.
TEST(Unfold, FoldsBecomeOneSpace) {
    EXPECT_EQ(Unfold(" Re: TEST\r\n \r\n\t=?a?=  \r\n  x "), "Re: TEST =?a?= x");
    EXPECT_EQ(Unfold("a\n\tb"), "a b");
    EXPECT_EQ(Unfold(""), "");
}

TEST(CHeaderBlock, FieldsBodyAndWhatEndsThem) {
    // The leading From line is no field and is skipped. "To : c", with a space before the colon,
    // still counts. X-Empty gives an empty value, and values keep their leading space and inner
    // fold.
    const CHeaderBlock mail("From sender Mon Aug 22 09:45:15 2011\r\nSubject: a\r\n b\r\nX-Empty:\r\n"
                            "To : c\r\n\r\nbody\r\n");
    ASSERT_EQ(mail.Fields().size(), 3u);
    EXPECT_EQ(mail.Find("subject"), " a\r\n b");
    EXPECT_EQ(mail.Find("x-empty"), "");
    EXPECT_EQ(mail.Find("TO"), " c");
    EXPECT_EQ(mail.Body(), "body\r\n");
    EXPECT_EQ(mail.LineEnd(), "\r\n");

    // A first line with no field name makes the whole text a body, even though a line that looks
    // like a field follows.
    const CHeaderBlock pasted("これは本文です\nSubject: not a field here\n");
    EXPECT_TRUE(pasted.Fields().empty());
    EXPECT_EQ(pasted.Body(), "これは本文です\nSubject: not a field here\n");

    // With no blank line the whole text is fields and the body is empty.
    const CHeaderBlock headersOnly("Subject: x");
    EXPECT_EQ(headersOnly.Find("Subject"), " x");
    EXPECT_EQ(headersOnly.Body(), "");
}

} // namespace
