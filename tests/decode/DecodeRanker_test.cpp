// The ranker: a table of mangled fixtures with the chain and text it must put first, clean texts
// it must leave alone, and inputs it must call undecided.
#include "ApplyChain.h"
#include "DecodeRanker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One fixture holds the bytes, the chain name that must rank first and the text it must yield; in
// the clean table a null text means the bytes themselves.
struct RankCase {
    const char* why;
    std::string bytes;
    const char* chain;
    const char* text;
};

// Mangled inputs, each with a single chain that must come out on top.
const RankCase kMangled[] = {
    {"QP mail body with JIS inside", "=1B$B$3$s$K$A$O=1B(B", "qp+iso-2022-jp", "こんにちは"},
    {"Base64 UTF-8", "44GT44KT44Gr44Gh44Gv", "base64+utf-8", "こんにちは"},
    {"Base64 UTF-16 without a byte-order mark", "UzCTMGswYTBvMA==", "base64+utf-16le", "こんにちは"},
    {"URL-encoded Shift_JIS", "%82%B1%82%F1%82%C9%82%BF%82%CD", "url+cp932", "こんにちは"},
    {"URL-encoded UTF-8", "%E3%81%93%E3%82%93%E3%81%AB%E3%81%A1%E3%81%AF", "url+utf-8", "こんにちは"},
    {"JIS", "\x1b$B$3$s$K$A$O\x1b(B", "iso-2022-jp", "こんにちは"},
    {"JIS with half-width katakana", "\x1b(I:]FAJ\x1b(B", "iso-2022-jp", "ｺﾝﾆﾁﾊ"},
    {"EUC-JP", "\xBA\xA3\xC6\xFC\xA4\xCF\xA4\xA4\xA4\xA4\xC5\xB7\xB5\xA4\xA4\xC7\xA4\xB9", "euc-jp",
     "今日はいい天気です"},
    {"JIS that lost its ESC bytes", "$B$3$s$K$A$O(B", "esc-lost+iso-2022-jp", "こんにちは"},
    {"lost ESC bytes on quoted lines", "> $B$3$s$K$A$O(B\r\n> $B855$$G$9$+!)(B\r\n", "esc-lost+iso-2022-jp",
     "> こんにちは\r\n> 元気ですか？\r\n"},
    {"ESC shown as ?", "?$B$3$s$K$A$O?(B", "esc-qmark+iso-2022-jp", "こんにちは"},
    {"ESC shown as ^[", "^[$B$3$s$K$A$O^[(B", "esc-caret+iso-2022-jp", "こんにちは"},
    {"UTF-8 read as code page 932", "縺薙ｓ縺ｫ縺｡縺ｯ", "utf-8+utf-8>cp932", "こんにちは"},
    {"code page 932 read as windows-1252", "‚±‚ñ‚É‚¿‚Í", "utf-8+cp932>windows-1252", "こんにちは"},
    {"UTF-8 read as windows-1252 (0x81 is U+0081 there)", "ã\xC2\x81“ã‚“ã\xC2\x81«ã\xC2\x81¡ã\xC2\x81¯",
     "utf-8+utf-8>windows-1252", "こんにちは"},
    {"EUC-JP read as code page 932", "､ｪ､ﾏ､隍ｦ､ｴ､ｶ､､､ﾞ､ｹ", "utf-8+euc-jp>cp932", "おはようございます"},
    {"EUC-JP read as code page 932, 月 and か meeting in an NEC-selected code (the IBM one reads as EUC-JP "
     "too)",
     "ﾍ霍釥ｫ､鮟ﾏ､皃ﾞ､ｹ", "utf-8+euc-jp>cp932", "来月から始めます"},
    {"UTF-8 read as windows-1252 twice",
     "\xC3\x83\xC2\xA3\xC3\x82\xC2\x81\xC3\xA2\xE2\x82\xAC\xC5\x93\xC3\x83\xC2\xA3\xC3\xA2\xE2\x82\xAC\xC5"
     "\xA1\xC3\xA2"
     "\xE2\x82\xAC\xC5\x93\xC3\x83\xC2\xA3\xC3\x82\xC2\x81\xC3\x82\xC2\xAB\xC3\x83\xC2\xA3\xC3\x82\xC2\x81"
     "\xC3\x82\xC2\xA1"
     "\xC3\x83\xC2\xA3\xC3\x82\xC2\x81\xC3\x82\xC2\xAF",
     "utf-8+utf-8>windows-1252+utf-8>windows-1252", "こんにちは"},
    {"a whole mail: an encoded subject and a JIS body",
     "Subject: =?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; "
     "charset=ISO-2022-JP\r\n\r\n\x1b$B855$$G$9$+!)\x1b(B\r\n",
     "mail+utf-8", "Subject: こんにちは\r\n\r\n元気ですか？\r\n"},
    {"QP damaged after encoding: a hand-typed equals sign stays as it is", "=E3=81=93=E3=82=93 a=b c",
     "qp+utf-8", "こん a=b c"},
    {"URL encoding beside a percent sign that was never encoded", "%E3%81%93%E3%82%93 50% off", "url+utf-8",
     "こん 50% off"},
    {"bytes lost on the way stay marked", "譌･譛ｬ隱槭�ｮ繝｡繝ｼ繝ｫ縺悟ｱ翫″縺ｾ縺励◆", "utf-8+utf-8>cp932~",
     "日本語\xEF\xBF\xBDメールが届きました"},
};

TEST(DecodeRanker, PutsTheRightChainFirst) {
    for (const RankCase& c : kMangled) {
        SCOPED_TRACE(c.why);
        const CDecodeRanking ranking = RankDecodings(c.bytes);
        // An empty candidate list stops the row here, before candidates[0] is read.
        ASSERT_FALSE(ranking.candidates.empty());
        // Both the chain's machine name and its decoded text are compared, so a chain that wins
        // but gives the wrong output still fails.
        EXPECT_EQ(ranking.candidates[0].chain.Name(), c.chain);
        EXPECT_EQ(ranking.candidates[0].text, c.text);
        // A clear winner must not also be flagged as too close to call.
        EXPECT_FALSE(ranking.bUndecided);
    }
}

// Text that needs no repair. Plain text must win as utf-8, and legacy Japanese bytes must win as
// cp932 with the given text. Several rows look like escapes, JIS shifts, Base64 or mail fields, so
// they check that the ranker leaves such text alone.
const RankCase kClean[] = {
    {"ASCII", "Hello, world. See you at 10:30.", "utf-8", nullptr},
    {"English with accented letters", "Café au lait, crème brûlée. Grüße aus München!", "utf-8", nullptr},
    {"Japanese in UTF-8", "今日はいい天気ですね。散歩に行きましょう。", "utf-8", nullptr},
    {"Japanese in code page 932",
     "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x82\xC5\x82\xB7\x81\x42", "cp932",
     "日本語のテキストです。"},
    {"half-width katakana in code page 932", "\xBA\xDD\xC6\xC1\xCA\x20\xC3\xBD\xC4\x20\xC3\xDE\xBD", "cp932",
     "ｺﾝﾆﾁﾊ ﾃｽﾄ ﾃﾞｽ"},
    {"half-width katakana that EUC-JP reads as kanji (蒙歳 十涎)", "\xCC\xD8\xBA\xD0\x20\xBD\xBD\xDE\xB7",
     "cp932", "ﾌﾘｺﾐ ｽｽﾞｷ"},
    {"a mail's rule of box-drawing lines in code page 932", "\x84\xAA\x84\xAA\x84\xAA\x84\xAA", "cp932",
     "━━━━"},
    {"Russian", "Привет! Как дела? Завтра мы поедем в Москву.", "utf-8", nullptr},
    {"dollars and brackets that look like JIS escapes", "$Book (B) costs US$B 5 (I think)", "utf-8", nullptr},
    {"an equals sign and a percent sign", "x=41 is 50% of 82", "utf-8", nullptr},
    {"a word in the Base64 alphabet", "Internationalization", "utf-8", nullptr},
    {"a CR LF line of digits in the Base64 alphabet", "4567\r\n", "utf-8", nullptr},
    {"short lines ending in an equals sign, no soft breaks", "x =\r\ny = 2\r\n", "utf-8", nullptr},
    {"a long line of UTF-8 ending in an equals sign: Quoted-printable leaves no 8-bit byte",
     "この行はとても長いので、最後に等号が付いています =\r\n次の行\r\n", "utf-8", nullptr},
    {"fields with colons that no mail has", "Note: moved to room 3\r\nTime: 10:30\r\n\r\nSee you.\r\n",
     "utf-8", nullptr},
    {"empty", "", "utf-8", nullptr},
};

// The undecided flag is not checked here, only the winner and its text.
TEST(DecodeRanker, LeavesCleanTextAsItIs) {
    for (const RankCase& c : kClean) {
        SCOPED_TRACE(c.why);
        const CDecodeRanking ranking = RankDecodings(c.bytes);
        ASSERT_FALSE(ranking.candidates.empty());
        EXPECT_EQ(ranking.candidates[0].chain.Name(), c.chain);
        EXPECT_EQ(ranking.candidates[0].text, c.text ? std::string(c.text) : c.bytes);
    }
}

TEST(DecodeRanker, TooCloseToTellIsUndecided) {
    // 0xC3 0xA9 is é in UTF-8 and ﾃｩ in code page 932.
    const CDecodeRanking ranking = RankDecodings("\xC3\xA9");
    // The flag only means something with two or more candidates, and the top two must differ in
    // text.
    ASSERT_GE(ranking.candidates.size(), 2u);
    EXPECT_TRUE(ranking.bUndecided);
    EXPECT_NE(ranking.candidates[0].text, ranking.candidates[1].text);
    bool bBoth[2] = {};
    // Both readings must be among the first three candidates, in either order.
    for (size_t i = 0; i < 3 && i < ranking.candidates.size(); ++i) {
        bBoth[0] |= ranking.candidates[i].text == "é";
        bBoth[1] |= ranking.candidates[i].text == "ﾃｩ";
    }
    EXPECT_TRUE(bBoth[0] && bBoth[1]);
}

TEST(DecodeRanker, ScoresShareOneAndFallWithTheRank) {
    // Scores act as shares of one. They never rise down the list, they sum to 1 within 1e-9, and
    // no two candidates give the same text.
    const CDecodeRanking ranking = RankDecodings("=1B$B$3$s$K$A$O=1B(B\r\n");
    double sum = 0;
    for (size_t i = 0; i < ranking.candidates.size(); ++i) {
        sum += ranking.candidates[i].score;
        // Equal scores pass; only a rise fails.
        if (i > 0) EXPECT_LE(ranking.candidates[i].score, ranking.candidates[i - 1].score);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(ranking.candidates[i].text, ranking.candidates[j].text);
    }
    EXPECT_NEAR(sum, 1.0, 1e-9);
}

TEST(DecodeRanker, RanksASampleAndTheChainAppliesToTheWhole) {
    std::string input;
    for (int i = 0; i < 2000; ++i)
        input += "=1B$B$3$s$K$A$O=1B(B =3D\r\n";
    // With nSampleLimit at 1000, ranking reads only a prefix of the 52,000-byte input, which is
    // 2000 lines of 26 bytes.
    RankOptions options;
    options.nSampleLimit = 1000;
    const CDecodeRanking ranking = RankDecodings(input, options);
    EXPECT_EQ(ranking.nSample % 26, 0u); // cut after a line end
    // 1000 is no multiple of 26, so a sample cut on a line end holds at most 38 lines, which is
    // 988 bytes.
    EXPECT_LE(ranking.nSample, 1000u);
    ASSERT_EQ(ranking.candidates[0].chain.Name(), "qp+iso-2022-jp");
    // The chain picked from the sample is applied to the whole input: each JIS run becomes text
    // and each =3D becomes an equals sign.
    const auto whole = ApplyChain(ranking.candidates[0].chain, input);
    ASSERT_TRUE(whole);
    std::string expected;
    for (int i = 0; i < 2000; ++i)
        expected += "こんにちは =\r\n";
    EXPECT_EQ(*whole, expected);
}

TEST(DecodeRanker, SoftBreaksOfBareLfLinesJoinWhenAsked) {
    RankOptions options;
    // bLfLines makes an equals sign before a bare LF count as a soft break, so the two lines join
    // into one.
    options.bLfLines = true;
    const CDecodeRanking ranking =
        RankDecodings("=E3=81=93=E3=82=93=\n=E3=81=AB=E3=81=A1=E3=81=AF\n", options);
    EXPECT_EQ(ranking.candidates[0].chain.Name(), "qp+utf-8");
    // The decoded text ends in CR LF even though the input ended in a bare LF.
    EXPECT_EQ(ranking.candidates[0].text, "こんにちは\r\n");
}

} // namespace
