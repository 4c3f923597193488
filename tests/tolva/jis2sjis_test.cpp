/*
 * Tests JisToSjis, which maps a packed JIS row and cell to a Shift_JIS code, and jis2sjis, which
 * converts a zero-terminated string in place. JisToSjis is checked on known codes and on
 * out-of-range values, which give 0. It is also checked over the whole 94 by 94 grid, where every
 * result must fall in the valid lead and trail ranges and no code may appear twice. jis2sjis is
 * checked on escapes that open and close kanji runs and on where a bad or cut run ends the string.
 * It is then compared with reference::jis2sjis on random text that has a guard after the
 * terminator.
 */
#include "ConversionTable.h"
#include "JisToSjis.h"
#include "KanjiReference.h"
#include "tolva.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

using tolva::JisToSjis;

// A result of 0 marks an invalid input: a row or cell outside 0x21-0x7E, or a value wider than
// sixteen bits, such as 0x12422.
TEST(JisToSjis, KnownCodesAndTheValidRange) {
    const struct {
        unsigned jis, sjis;
    } cases[] = {
        {0x2121, 0x8140}, {0x2160, 0x8180}, {0x2422, 0x82A0}, {0x3021, 0x889F}, {0x5E7E, 0x9FFC},
        {0x5F21, 0xE040}, {0x7E7E, 0xEFFC}, {0x2021, 0},      {0x217F, 0},      {0x7F21, 0},
        {0x2120, 0},      {0, 0},           {0x12422, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JisToSjis(c.jis), c.sjis) << std::hex << c.jis;
}

// The mapping is one to one onto lead bytes 0x81-0x9F, 0xE0-0xEF and trail bytes 0x40-0x7E,
// 0x80-0xFC: the whole 94 x 94 grid, no code twice.
TEST(JisToSjis, MapsTheGridOneToOne) {
    // Holds every result so far, so a failed insert means two grid codes map to the same Shift_JIS
    // code.
    std::set<unsigned> seen;
    for (unsigned row = 0x21; row <= 0x7E; ++row) {
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            // The row goes in the high byte, so row 0x24 and cell 0x22 give 0x2422, the same
            // packing the first test uses.
            const unsigned sjis = JisToSjis(row << 8 | cell);
            const unsigned lead = sjis >> 8, trail = sjis & 0xFF;
            ASSERT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) << std::hex << sjis;
            ASSERT_TRUE((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC))
                << std::hex << sjis;
            ASSERT_TRUE(seen.insert(sjis).second) << std::hex << sjis;
        }
    }
}

// Converts a copy in place, checks that the returned pointer is the buffer, and cuts the result at
// the first zero byte.
std::string Jis(std::string text) {
    EXPECT_EQ(jis2sjis(text.data()), text.data());
    return text.c_str();
}

// An unclosed run keeps the pairs converted before it, while a line end, a second kanji-in, a
// leftover odd byte or a cut kanji-out inside a run drops everything from there on. In the last
// case, the three-byte escape and ten 0x30 bytes give five pairs, and 0x7F then ends the string
// inside the first sixteen-byte block.
TEST(jis2sjis, RunsEscapesAndWhereConversionEnds) {
    const ConversionCase cases[] = {
        {"one kanji", "\x1b$B\x24\x22\x1b(B", "\x82\xA0"},
        {"ESC $ @ and ESC ( J", "\x1b$@\x30\x21\x1b(Jx",
         "\x88\x9F"
         "x"},
        {"ASCII unchanged", "abc", "abc"},
        {"Shift_JIS unchanged", "\x82\xA0\x88\x9F", "\x82\xA0\x88\x9F"},
        {"two kanji and a line end", "\x1b$B\x24\x22\x24\x24\x1b(B\r\n", "\x82\xA0\x82\xA2\r\n"},
        {"run never closed", "\x1b$B\x24\x22", "\x82\xA0"},
        {"odd byte left over", "\x1b$B\x24\x22\x24", "\x82\xA0"},
        {"run open at the line end", "\x1b$B\x24\x22\r\n", "\x82\xA0"},
        {"kanji-in then kanji-out at once", "\x1b$B\x1b(Babc", ""},
        {"kanji-in twice", "\x1b$B\x24\x22\x1b$B\x24\x22", "\x82\xA0"},
        {"kanji-out in single-byte mode", "\x1b(Babc", "\x1b(Babc"},
        {"other escapes pass", "\x1b(I1\x0e\x0fz", "\x1b(I1\x0e\x0fz"},
        {"cut kanji-in", "ab\x1b$", "ab\x1b$"},
        {"cut kanji-out ends the run", "\x1b$B\x24\x22\x1b(", "\x82\xA0"},
        {"empty", "", ""},
        {"long run across blocks", "x\x1b$B" + std::string(40, '\x24') + "\x1b(By",
         "x" + Repeat("\x82\xA2", 20) + "y"},
        {"long run ends on a bad byte inside a block",
         "\x1b$B" + std::string(10, '\x30') + "\x7f" + std::string(20, '\x30'), Repeat("\x88\xAE", 5)},
    };
    ExpectConversions(cases, Jis);
}

TEST(jis2sjis, MatchesPlainConverterOnRandomText) {
    // Mixes whole and cut escapes, line ends, valid pairs, DEL and a lead byte, so runs open,
    // close and break at many points.
    const std::string pieces[] = {"\x1b$B",   "\x1b$@", "\x1b(B", "\x1b(J", "\x1b",     "$",
                                  "(",        "B",      "\r\n",   "a",      "\x24\x22", "\x30\x21",
                                  "\x7e\x7e", "\x7f",   " ",      "\x82"};
    std::mt19937 rng(6);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text;
        const size_t count = rng() % 40;
        for (size_t i = 0; i < count; ++i) {
            // Long valid stretches too, so that runs cross the sixteen-byte blocks.
            if (rng() % 8 == 0)
                for (auto k = rng() % 24; k > 0; --k)
                    text += static_cast<char>(0x21 + rng() % 0x5E);
            else
                text += pieces[rng() % std::size(pieces)];
        }
        // A zero byte and "guard" follow the text, and the second assertion fails if the converter
        // wrote beyond the terminator.
        std::string buffer = text + '\0' + "guard";
        jis2sjis(buffer.data());
        const std::string expected = reference::jis2sjis(text);
        ASSERT_EQ(std::string(buffer.c_str()), expected) << "trial " << trial;
        ASSERT_EQ(buffer.substr(text.size()), std::string("\0guard", 6)) << "wrote past the terminator";
    }
}

} // namespace
