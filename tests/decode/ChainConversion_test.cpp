// A chain applied to a whole text in blocks gives what the chain gives of the whole text, whichever
// way the blocks are converted; code page 932 where the text fits, UTF-8 where it does not; clean
// text read as its own charset comes through byte for byte.
#include "ApplyChain.h"
#include "ChainConversion.h"
#include "ConversionTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CDecodeChain Chain(const char* pszName) {
    const std::optional<CDecodeChain> chain = CDecodeChain::Parse(pszName);
    EXPECT_TRUE(chain) << pszName;
    return chain.value_or(CDecodeChain{});
}

// The result's text, read as the encoding it came in.
std::string TextOf(const CChainText& result) {
    std::string text;
    DecodeCharset(result.bUtf8 ? CharsetKind::Utf8 : CharsetKind::Cp932, result.bytes, text);
    return text;
}

} // namespace

// Small blocks cut every fixture many times: at a soft line break's continuation, inside a JIS
// run's lines, before a byte-order mark that only the text's start may drop.
TEST(ChainConversion, BlocksGiveWhatTheWholeTextGives) {
    const struct {
        const char* pszWhy;
        const char* pszChain;
        std::string text;
        bool bUtf8;
    } cases[] = {
        {"quoted-printable JIS with soft line breaks, by the line converter", "qp+iso-2022-jp",
         Repeat("=1B$B$3$s=\r\n$K$A$O=1B(B abc=3D\r\n> =1B$B0zMQ=1B(B\r\n", 40), false},
        {"URL-encoded UTF-8, line by line", "url+utf-8", Repeat("%E3%81%82%E3%81%84=%\r\n3F x\r\n", 40),
         false},
        {"mojibake of UTF-8 read as code page 932, line by line", "utf-8",
         Repeat("\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\r\n", 60), false},
        {"a byte-order mark at the start is dropped, one on a later line is text", "utf-8",
         "\xEF\xBB\xBF" + Repeat("abc\r\n", 30) + "\xEF\xBB\xBFz\r\n", true},
        {"Base64 of Korean, the whole text at once", "base64+utf-8", Repeat("7JWI64WV7ZWY7IS47JqU\r\n", 30),
         true},
        {"code page 932 read as windows-1252, line by line", "utf-8+cp932>windows-1252",
         Repeat("\xE2\x80\x9A\xC2\xB1\xE2\x80\x9A\xC3\xB1\xE2\x80\x9A\xC3\x89\r\n", 50), false},
        {"EUC-JP read as code page 932, the whole text at once", "cp932+euc-jp>cp932",
         Repeat("\xA4\xA2\xA4\xA4\r\n", 50), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const CDecodeChain chain = Chain(c.pszChain);
        const std::optional<std::string> whole = ApplyChain(chain, c.text);
        ASSERT_TRUE(whole);
        for (size_t nBlock : {size_t{1} << 18, size_t{64}, size_t{7}}) {
            const std::optional<CChainText> result = ConvertWithChain(chain, c.text, {}, nBlock);
            ASSERT_TRUE(result) << nBlock;
            EXPECT_EQ(result->bUtf8, c.bUtf8) << nBlock;
            EXPECT_EQ(TextOf(*result), *whole) << nBlock;
        }
    }
}

// Clean code page 932 read as code page 932 is left byte for byte: an IBM extension kanji keeps its
// own code (not the NEC-selected twin) and a byte that is no character stays.
TEST(ChainConversion, CleanTextIsLeftAsItIs) {
    const std::string text = Repeat("\x82\xA0\xFA\x5C\x80 ok\r\n", 50); // あ, 髙 (IBM), a stray 0x80
    int nIdle = 0;
    const std::optional<CChainText> result = ConvertWithChain(
        Chain("cp932"), text, [&nIdle] { ++nIdle; }, 64);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->bUtf8);
    EXPECT_EQ(result->bytes, text);
}

// A chain that does not apply to the whole text gives nothing, with or without idle calls.
TEST(ChainConversion, ChainThatDoesNotApplyGivesNothing) {
    const std::string text = Repeat("plain text, nothing lost\r\n", 20);
    EXPECT_FALSE(ConvertWithChain(Chain("esc-lost+iso-2022-jp"), text));
    EXPECT_FALSE(ConvertWithChain(Chain("esc-lost+iso-2022-jp"), text, [] {}));
    EXPECT_FALSE(ConvertWithChain(
        Chain("cp932+utf-8>cp932"), "\xFF\xFF\r\n", [] {}, 7));
}
