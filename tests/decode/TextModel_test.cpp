// The text model: within a run of kana the order of the characters counts, so words read better
// than the same kana shuffled (a model of single characters scores both alike); a line end is one
// line end whether LF, CR or CR LF ends it.
#include "TextModel.h"

#include <gtest/gtest.h>

namespace {

struct KanaOrderCase {
    const char* why;
    const char* word;
    const char* shuffled;
};

const KanaOrderCase kKanaOrder[] = {
    {"hiragana", "ありがとう", "うとがりあ"},
    {"katakana", "テレビ", "ビレテ"},
    {"half-width katakana, as EUC-JP read as code page 932 makes it", "ｶｸﾆﾝ", "ﾝﾆｸｶ"},
};

TEST(TextModel, KanaInWordOrderReadBetterThanShuffled) {
    for (const KanaOrderCase& c : kKanaOrder) {
        SCOPED_TRACE(c.why);
        const TextStats word = ScoreText(c.word);
        const TextStats shuffled = ScoreText(c.shuffled);
        EXPECT_EQ(word.nChars, shuffled.nChars);
        EXPECT_GT(word.logP, shuffled.logP + 2.0);
    }
}

TEST(TextModel, LineEndsReadAlikeWhateverEndsThem) {
    const TextStats lf = ScoreText("4567\n日本語\n");
    for (const char* text : {"4567\r\n日本語\r\n", "4567\r日本語\r"}) {
        SCOPED_TRACE(text);
        EXPECT_FLOAT_EQ(ScoreText(text).logP, lf.logP);
    }
}

TEST(TextModel, CountsWhatIsNotText) {
    const TextStats stats = ScoreText("a\x01\xEF\xBF\xBD\xEE\x80\x80\xFF"
                                      "é");
    EXPECT_EQ(stats.nChars, 6u);
    EXPECT_EQ(stats.nControls, 1u);
    EXPECT_EQ(stats.nInvalid, 2u); // U+FFFD and the byte 0xFF
    EXPECT_EQ(stats.nPrivateUse, 1u);
    EXPECT_EQ(stats.nNonAscii, 4u);
}

} // namespace
