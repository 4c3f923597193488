/*
 * Checks euc2sjis, which converts a zero-terminated string in place and returns the buffer it was
 * given. It is tested first on hand-picked cases through ExpectConversions, then against
 * reference::euc2sjis on generated text. The cases fix where conversion stops: a bad trail byte, a
 * lone lead byte, a lead in 0x90-0x9F or a 0x8E with a bad second byte cuts the string there. The
 * random test puts a guard after the terminator to catch any write past the string.
 */
#include "ConversionTable.h"
#include "KanjiReference.h"
#include "tolva.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Converts a copy and returns it cut at its first zero byte, because the conversion may shorten
// the text in place. The EXPECT checks that the returned pointer is the buffer passed in.
std::string Euc(std::string text) {
    EXPECT_EQ(euc2sjis(text.data()), text.data());
    return text.c_str();
}

// The last case has twenty 0xA4 bytes on each side of a katakana pair, so each side is ten pairs
// long and the kanji run crosses block boundaries.
TEST(euc2sjis, UnitsAndWhereConversionEnds) {
    const ConversionCase cases[] = {
        {"hiragana", "\xA4\xA2", "\x82\xA0"},
        {"kanji", "\xB0\xA1", "\x88\x9F"},
        {"ASCII unchanged", "abc\r\n", "abc\r\n"},
        {"lone lead byte at the end is dropped", "a\xA4", "a"},
        {"bad trail ends the string",
         "a\xA4\x41"
         "b",
         "a"},
        {"0x8F keeps itself, the rest converts", "\x8F\xB0\xA1", "\x8F\x88\x9F"},
        {"Shift_JIS hiragana passes", "\x82\xA0", "\x82\xA0"},
        {"Shift_JIS lead 0x90-0x9F ends the string",
         "x\x93\xFA"
         "y",
         "x"},
        {"half-width katakana becomes its byte",
         "\x8E\xB1\x8E\xDF"
         "a",
         "\xB1\xDF"
         "a"},
        {"0x8E with a byte outside 0xA1-0xDF ends the string",
         "a\x8E\xE0"
         "b",
         "a"},
        {"0x8E at the end", "a\x8E", "a"},
        {"0xA0 and 0xFF pass", "\xA0\xFF", "\xA0\xFF"},
        {"last row and cell", "\xFE\xFE", "\xEF\xFC"},
        {"empty", "", ""},
        {"kanji run across blocks, katakana inside",
         std::string(20, '\xA4') + "\x8E\xB1" + std::string(20, '\xA4') + "z",
         Repeat("\x82\xA2", 10) + "\xB1" + Repeat("\x82\xA2", 10) + "z"},
    };
    ExpectConversions(cases, Euc);
}

TEST(euc2sjis, MatchesPlainConverterOnRandomText) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text;
        // Each trial has 0 to 29 units.
        const size_t count = rng() % 30;
        for (size_t i = 0; i < count; ++i) {
            // Values 3 to 5 all fall to the default, so about half of the units are kanji runs.
            switch (rng() % 6) {
            case 0:
                text += static_cast<char>(0x20 + rng() % 0x60);
                break; // ASCII
            case 1:
                text += static_cast<char>(0x80 + rng() % 0x80);
                break; // any high byte
            case 2:
                text += "\x8E";
                // The second byte spans 0xA1-0xDF, which is 0xA1 plus 0 to 0x3E.
                text += static_cast<char>(0xA1 + rng() % 0x3F);
                break; // katakana
            default:   // kanji runs
                // Each run has 1 to 12 pairs, and both bytes lie in 0xA1-0xFE.
                for (auto k = 1 + rng() % 12; k > 0; --k) {
                    text += static_cast<char>(0xA1 + rng() % 0x5E);
                    text += static_cast<char>(0xA1 + rng() % 0x5E);
                }
            }
        }
        // The zero byte and the "guard" tail after the text let the second assertion detect a
        // write past the terminator.
        std::string buffer = text + '\0' + "guard";
        euc2sjis(buffer.data());
        ASSERT_EQ(std::string(buffer.c_str()), reference::euc2sjis(text)) << "trial " << trial;
        ASSERT_EQ(buffer.substr(text.size()), std::string("\0guard", 6)) << "wrote past the terminator";
    }
}

} // namespace
