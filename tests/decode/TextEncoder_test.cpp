#include "TextDecoder.h"
#include "TextEncoder.h"

#include "Utf8.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

CCharset Of(const char* label) {
    return *CharsetFromLabel(label);
}

std::string Utf8Of(uint32_t cp) {
    char buf[4];
    return std::string(buf, utf8::Put(buf, cp));
}

// glibc's CP932 encoding of one character, or empty when it has none.
std::string IconvCp932(iconv_t cd, const std::string& utf8) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char out[8];
    char* w = out;
    size_t room = sizeof out;
    if (iconv(cd, &in, &inLeft, &w, &room) == static_cast<size_t>(-1)) return {};
    return std::string(out, w);
}

// Every BMP character: where glibc's code decodes back to the character, ours is the same code;
// where we have no code, glibc has none either or only one that decodes to another character
// (its one-way mappings such as U+301C to 0x8160, which would change the text).
TEST(TextEncoder, Cp932AgreesWithIconvWhereTheTextSurvives) {
    const iconv_t cd = iconv_open("CP932", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const CCharset cp932 = Of("CP932");
    int oneWay = 0;
    for (uint32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const std::string text = Utf8Of(cp);
        std::string ours;
        const CEncodeResult result = EncodeUtf8(EncodeTarget::Cp932, text, &ours);
        const std::string theirs = IconvCp932(cd, text);
        const bool bTheirsSurvives = !theirs.empty() && DecodeText(cp932, theirs).text == text;
        if (bTheirsSurvives) {
            EXPECT_TRUE(result.bFits) << std::hex << cp;
            EXPECT_EQ(ours, theirs) << std::hex << cp;
        } else {
            EXPECT_FALSE(result.bFits) << std::hex << cp;
            oneWay += !theirs.empty();
        }
    }
    iconv_close(cd);
    EXPECT_GT(oneWay, 0); // the comparison did meet glibc's one-way mappings
}

// What fits EUC-JP decodes back to itself; the Japanese repertoire of code page 932 all fits.
TEST(TextEncoder, EucJpRoundTripsEveryCharacterItHolds) {
    const CCharset euc = Of("EUC-JP");
    int held = 0;
    for (uint32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const std::string text = Utf8Of(cp);
        std::string bytes;
        if (!EncodeUtf8(EncodeTarget::EucJp, text, &bytes).bFits) continue;
        ++held;
        EXPECT_EQ(DecodeText(euc, bytes).text, text) << std::hex << cp;
    }
    EXPECT_GT(held, 12000); // JIS X 0208 with the vendor rows and JIS X 0212
    for (const char* text : {"あ①ⅰ纊髙～ｱ№丂", "Ⅰ￢∵＇"}) {
        std::string bytes;
        EXPECT_TRUE(EncodeUtf8(EncodeTarget::EucJp, text, &bytes).bFits) << text;
        EXPECT_EQ(DecodeText(euc, bytes).text, text);
    }
}

struct FitCase {
    EncodeTarget target;
    std::string text;
    std::string bytes; // "?" where a character does not fit
    bool bFits;
    size_t nOffset;
    char32_t cUnfit;
    size_t nUnfit;
    const char* why;
};

TEST(TextEncoder, FitsAndTheFirstCharacterThatDoesNot) {
    const FitCase cases[] = {
        {EncodeTarget::Cp932, "aあ①ⅰｱ", "a\x82\xA0\x87\x40\xFA\x40\xB1", true, 0, 0, 0,
         "IBM preferred to NEC-selected"},
        {EncodeTarget::Cp932, "x😀y한z", "x?y?z", false, 1, U'😀', 2, "beyond the BMP, Hangul"},
        {EncodeTarget::Cp932, "ok\xE3\x81", "ok?", false, 2, U'\uFFFD', 1, "malformed UTF-8"},
        {EncodeTarget::Cp932, "〜", "?", false, 0, U'〜', 1, "U+301C would come back as U+FF5E"},
        {EncodeTarget::EucJp, "あｱ纊", "\xA4\xA2\x8E\xB1\xF9\xA1", true, 0, 0, 0,
         "kana by SS2, NEC-selected row"},
        {EncodeTarget::EucJp, "a€", "a?", false, 1, U'€', 1, "no euro sign"},
        {EncodeTarget::Latin1, "é€", "\xE9?", false, 2, U'€', 1, "the euro sign is not Latin-1"},
        {EncodeTarget::Windows1252, "é€\u0081", "\xE9\x80\x81", true, 0, 0, 0,
         "unassigned byte as C1 control"},
        {EncodeTarget::Windows1252, "\u0080", "?", false, 0, U'\u0080', 1, "0x80 is the euro sign"},
    };
    for (const FitCase& c : cases) {
        std::string bytes;
        const CEncodeResult r = EncodeUtf8(c.target, c.text, &bytes);
        EXPECT_EQ(bytes, c.bytes) << c.why;
        EXPECT_EQ(r.bFits, c.bFits) << c.why;
        EXPECT_EQ(r.nUnfit, c.nUnfit) << c.why;
        if (!c.bFits) {
            EXPECT_EQ(r.nUnfitOffset, c.nOffset) << c.why;
            EXPECT_EQ(r.cUnfit, c.cUnfit) << c.why;
        }
        const CEncodeResult check = CheckFits(c.target, c.text);
        EXPECT_EQ(check.bFits, c.bFits) << c.why;
        EXPECT_EQ(check.nUnfitOffset, r.nUnfitOffset) << c.why;
    }
}

// Mojibake undone by an exact round trip: the text as it was wrongly shown, encoded back to its
// bytes, decoded with the right set.
TEST(TextEncoder, MojibakeReversedByByteRoundTrips) {
    struct Case {
        const char* shown;
        EncodeTarget shownAs;
        const char* rightSet;
        const char* text;
    } const cases[] = {
        {"縺薙ｓ縺ｫ縺｡縺ｯ", EncodeTarget::Cp932, "UTF-8", "こんにちは"},
        {"‚±‚ñ‚É‚¿‚Í", EncodeTarget::Windows1252, "Shift_JIS", "こんにちは"},
        {"ã\u0081“ã‚“ã\u0081«ã\u0081¡ã\u0081¯", EncodeTarget::Windows1252, "UTF-8", "こんにちは"},
        {"､ｳ､ﾋ､ﾁ､ﾏ", EncodeTarget::Cp932, "EUC-JP", "こにちは"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        ASSERT_TRUE(EncodeUtf8(c.shownAs, c.shown, &bytes).bFits) << c.shown;
        const CDecodedText text = DecodeText(Of(c.rightSet), bytes);
        EXPECT_EQ(text.text, c.text) << c.shown;
        EXPECT_EQ(text.nInvalid, 0u) << c.shown;
    }
}

} // namespace
