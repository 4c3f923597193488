// The boundary between the desktop's Unicode text and the program's bytes: text that code page 932
// holds comes in as its bytes, exactly as before; any other comes in as UTF-8; both go out again
// unchanged.
#include "Cp932.h"
#include "UnicodeText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The three UTF-8 bytes of U+FFFD, which every unit or byte that cannot be kept becomes in the
// cases below.
const std::string kFffd = "\xEF\xBF\xBD";

// Whether a code point survives code page 932 and back, asked of the lossy converters alone.
bool RoundTrips(char16_t cp) {
    // A single code unit, so a surrogate is tried on its own; it fits when the lossy encoder and
    // decoder bring it back unchanged rather than as a substitute.
    const std::u16string text(1, cp);
    return Cp932ToUtf16(Cp932FromUtf16(text)) == text;
}

// Sweeps every UTF-16 unit except zero, surrogates included: the exact encoder must accept just
// the units that round-trip, give the lossy encoder's bytes for them, and agree with its UTF-8
// entry point.
TEST(Cp932FromUtf16Exact, FitsExactlyWhenTheCodeDecodesBack) {
    int nFits = 0;
    std::string out;
    for (unsigned cp = 1; cp < 0x10000; ++cp) {
        const std::u16string text(1, static_cast<char16_t>(cp));
        // out is reused across units; its contents are compared only for units that fit.
        const bool bFits = Cp932FromUtf16Exact(text, out);
        ASSERT_EQ(bFits, RoundTrips(static_cast<char16_t>(cp))) << std::hex << cp;
        if (!bFits) continue;
        ++nFits;
        ASSERT_EQ(out, Cp932FromUtf16(text)) << std::hex << cp;
        std::string viaUtf8;
        // Going through UTF-8 first must give the same verdict and the same bytes.
        ASSERT_TRUE(Cp932FromUtf8Exact(Utf8FromUtf16(text), viaUtf8)) << std::hex << cp;
        ASSERT_EQ(viaUtf8, out) << std::hex << cp;
    }
    EXPECT_GT(nFits, 7000); // ASCII, half-width katakana, JIS X 0208 and the extensions
}

TEST(UnicodeText, TextComesInAsCodePage932WhenItFitsElseAsUtf8) {
    const struct {
        const char* why;
        std::u16string text;
        // The encoding BytesFromUtf16 must return, which is also the one used below to decode the
        // bytes back.
        TextEncoding encoding;
        std::string bytes;
        std::u16string back; // what the bytes give back: the text itself but for a lone surrogate
    } cases[] = {
        {"ASCII and line ends", u"a\\~\r\n", TextEncoding::Cp932, "a\\~\r\n", u"a\\~\r\n"},
        {"kana, kanji, half-width katakana, NEC and IBM rows", u"あ亜ｱ①ⅰ", TextEncoding::Cp932,
         "\x82\xA0\x88\x9F\xB1\x87\x40\xFA\x40", u"あ亜ｱ①ⅰ"},
        {"emoji (a surrogate pair)", u"a😀", TextEncoding::Utf8, "a\xF0\x9F\x98\x80", u"a😀"},
        {"a kanji beyond JIS X 0208", u"𠮷", TextEncoding::Utf8, "\xF0\xA0\xAE\xB7", u"𠮷"},
        {"hangul", u"한국어", TextEncoding::Utf8, "한국어", u"한국어"},
        {"euro sign", u"€", TextEncoding::Utf8, "€", u"€"},
        {"yen sign: its code decodes to a backslash", u"¥", TextEncoding::Utf8, "¥", u"¥"},
        {"wave dash: its code decodes to the full-width tilde", u"〜", TextEncoding::Utf8, "〜", u"〜"},
        {"one character that does not fit makes the whole text UTF-8", u"あ\r\né", TextEncoding::Utf8,
         "あ\r\né", u"あ\r\né"},
        {"an unpaired surrogate becomes U+FFFD", std::u16string(u"x") + char16_t(0xDC00), TextEncoding::Utf8,
         "x" + kFffd, u"x\uFFFD"},
    };
    for (const auto& c : cases) {
        // Starts non-empty, and the expected bytes show that BytesFromUtf16 replaces the string's
        // contents, unlike AppendFileText, which appends.
        std::string bytes = "old";
        EXPECT_EQ(BytesFromUtf16(c.text, bytes), c.encoding) << c.why;
        EXPECT_EQ(bytes, c.bytes) << c.why;
        EXPECT_EQ(Utf16FromBytes(bytes, c.encoding), c.back) << c.why;
    }
}

TEST(UnicodeText, Utf8ComesInTheSameWay) {
    const struct {
        const char* why;
        std::string text;
        TextEncoding encoding;
        // Code page 932 bytes when every character fits, otherwise UTF-8 in which each malformed
        // byte has become U+FFFD, so an encoded surrogate of three bytes yields three.
        std::string bytes;
    } cases[] = {
        {"fits", "aあ\r\n", TextEncoding::Cp932, "a\x82\xA0\r\n"},
        {"does not fit", "aé", TextEncoding::Utf8, "aé"},
        {"a genuine U+FFFD stays", "a" + kFffd, TextEncoding::Utf8, "a" + kFffd},
        {"each byte that starts no character becomes U+FFFD",
         "a\xE3\x81"
         "b\x80",
         TextEncoding::Utf8, "a" + kFffd + kFffd + "b" + kFffd},
        {"overlong form", "\xC0\xAF", TextEncoding::Utf8, kFffd + kFffd},
        {"encoded surrogate", "\xED\xA0\x80", TextEncoding::Utf8, kFffd + kFffd + kFffd},
    };
    for (const auto& c : cases) {
        std::string bytes;
        // BytesFromUtf8 picks the encoding by the same rule as BytesFromUtf16, which the random
        // test also checks on the same texts.
        EXPECT_EQ(BytesFromUtf8(c.text, bytes), c.encoding) << c.why;
        EXPECT_EQ(bytes, c.bytes) << c.why;
    }
}

TEST(UnicodeText, BareLineFeedsBecomeCrLf) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"a\nb\n", "a\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb\n", "a\rb\r\n"},
        {"\r\n\n\r", "\r\n\r\n\r"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        // MakeCrLf works in place and leaves both CR LF and a lone CR as they are.
        MakeCrLf(text);
        EXPECT_EQ(text, c.out) << c.in;
        // Each bare LF gains one byte, so the count equals the growth: "\r\n\n\r" goes from 4
        // bytes to 5 and holds one bare LF.
        EXPECT_EQ(CountBareLf(c.in), c.out.size() - c.in.size()) << c.in;
    }
}

TEST(UnicodeText, BytesGoOutDecodedByTheirEncoding) {
    const struct {
        const char* why;
        std::string bytes;
        TextEncoding encoding;
        // When set, each CR LF comes out as LF and a lone CR stays.
        bool bLf;
        std::u16string text;
    } cases[] = {
        {"code page 932, CR LF kept", "a\x82\xA0\r\n", TextEncoding::Cp932, false, u"aあ\r\n"},
        {"code page 932, CR LF made LF, a CR alone kept", "a\r\nb\rc\r\n", TextEncoding::Cp932, true,
         u"a\nb\rc\n"},
        {"code page 932 byte that does not decode", "\x80x", TextEncoding::Cp932, false, u"\uFFFDx"},
        {"UTF-8 beyond the BMP", "😀\r\n", TextEncoding::Utf8, true, u"😀\n"},
        {"a UTF-8 sequence cut short does not stop the line",
         "\xF0\x9F"
         "a\xFF"
         "b",
         TextEncoding::Utf8, false, u"\uFFFD\uFFFDa\uFFFDb"},
        {"Shift_JIS bytes read as UTF-8", "\x82\xA0", TextEncoding::Utf8, false, u"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16FromBytes(c.bytes, c.encoding, c.bLf), c.text) << c.why;
}

// Random texts of characters that fit and characters that do not: in and out again gives the text
// back, character for character, and a text that fits gives the bytes the lossy encoder gives.
TEST(UnicodeText, RandomTextsRoundTrip) {
    // The first eight entries all fit code page 932; the rest add characters that do not fit,
    // alongside a few that do, such as the tilde.
    const std::u16string pool[] = {u"a", u"\r\n", u"\n", u"あ", u"漢", u"ｱ", u"①",  u"\\",
                                   u"~", u"😀",    u"𠮷", u"한", u"€",  u"¥", u"〜", u"é"};
    // A fixed seed means each run draws the same texts, so a reported trial number leads back to
    // the same text.
    std::mt19937 rng(20);
    for (int trial = 0; trial < 2000; ++trial) {
        std::u16string text;
        // Even trials draw only from the eight that fit, odd trials from the whole pool.
        const bool bFitsOnly = trial % 2 == 0;
        // Lengths run from 0 to 23 pieces, so the empty text is among the trials.
        for (int n = static_cast<int>(rng() % 24); n > 0; --n)
            text += pool[rng() % (bFitsOnly ? 8 : std::size(pool))];
        std::string bytes;
        const TextEncoding encoding = BytesFromUtf16(text, bytes);
        // Whatever the mix, decoding by the returned encoding gives the text back exactly; the
        // pool holds no lone surrogate, which would come back as U+FFFD.
        ASSERT_EQ(Utf16FromBytes(bytes, encoding), text) << "trial " << trial;
        if (bFitsOnly) {
            ASSERT_EQ(encoding, TextEncoding::Cp932);
            // A text that fits must give, byte for byte, what the lossy encoder gives.
            ASSERT_EQ(bytes, Cp932FromUtf16(text));
        }
        std::string fromUtf8;
        // Starting from UTF-8 must pick the same encoding and produce the same bytes.
        ASSERT_EQ(BytesFromUtf8(Utf8FromUtf16(text), fromUtf8), encoding);
        ASSERT_EQ(fromUtf8, bytes);
    }
}

} // namespace
