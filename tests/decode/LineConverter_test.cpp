#include "LineConverter.h"

#include "BlockConversion.h"

#include "DecodeQP.h"
#include "DecodeURL.h"
#include "LineJoiner.h"
#include "tolva.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(CLineConverter, BlocksEndWhereNoLogicalLineGoesOn) {
    struct Case {
        const char* name;
        LineDecoding decode;
        bool bLfLines;
        std::string text;
        size_t nWant;
        size_t nEnd;
    };
    const Case cases[] = {
        {"the last line end within reach", LineDecoding::QuotedPrintable, false, "aa\r\nbb\r\ncc\r\n", 9, 8},
        {"the whole text within reach", LineDecoding::QuotedPrintable, false, "aa\r\nbb", 6, 6},
        {"a soft break is passed over", LineDecoding::QuotedPrintable, false, "aa\r\nb=\r\ncc\r\n", 9, 4},
        {"a joined line reaches past", LineDecoding::QuotedPrintable, false, "a=\r\nb=\r\ncc\r\ndd", 5, 12},
        {"no line end past the reach", LineDecoding::QuotedPrintable, false, "a=\r\nbbbbbb", 5, 10},
        {"'=' before a bare LF ends a line", LineDecoding::QuotedPrintable, false, "a=\nb\n", 4, 3},
        {"... unless bare LFs count as CR LF", LineDecoding::QuotedPrintable, true, "a=\nb\nc", 4, 5},
        {"a cut URL escape is passed over", LineDecoding::Url, false, "x\r\n%4\r\n1\r\n", 8, 3},
        {"lines as they are cut anywhere", LineDecoding::None, false, "a=\r\n%\r\nb", 7, 7},
    };
    for (const Case& c : cases) {
        LineSteps steps;
        steps.decode = c.decode;
        const CLineConverter converter(steps);
        EXPECT_EQ(converter.BlockEnd(c.text.data(), c.text.size(), c.nWant, c.bLfLines), c.nEnd) << c.name;
    }
}

// Whatever the cuts, converting block by block gives what converting the whole text gives, and
// the raw lines put back together are the text.
TEST(CLineConverter, BlocksConvertAsTheWholeText) {
    const char* const pieces[] = {"a",    "=",  "=3D",   "=1B$B$\"=1B(B", "%", "%4", "%41", "\x1B$B$$\x1B(B",
                                  "\r\n", "\n", "=\r\n", "%\r\n",         "\r"};
    std::mt19937 rng(11);
    for (const LineDecoding decode : {LineDecoding::QuotedPrintable, LineDecoding::Url, LineDecoding::None}) {
        for (int trial = 0; trial < 300; ++trial) {
            std::string text;
            for (size_t i = rng() % 120; i-- > 0;)
                text += pieces[rng() % std::size(pieces)];
            if (text.empty()) continue;
            LineSteps steps;
            steps.decode = decode;
            steps.bJis = rng() % 2;
            steps.bRestoreEsc = rng() % 4 == 0;
            const bool bLfLines = rng() % 3 == 0;
            const ConvertedLines whole = ConvertInBlocks(text, steps, bLfLines, 0);
            std::string rejoined;
            for (const std::string& raw : whole.raw)
                rejoined += raw;
            ASSERT_EQ(rejoined, text) << trial;
            for (const size_t nWant : {1u, 7u, 40u}) {
                const ConvertedLines blocks = ConvertInBlocks(text, steps, bLfLines, nWant);
                ASSERT_EQ(blocks.raw, whole.raw) << int(decode) << " trial " << trial << " want " << nWant;
                ASSERT_EQ(blocks.logical, whole.logical)
                    << int(decode) << " trial " << trial << " want " << nWant;
            }
        }
    }
}

// The conversion of lines cut after each LF with no other line end read in: the same lines, one for
// one, as joining them line by line and decoding each in place (what the re-decode commands do).
TEST(CLineConverter, GivesTheLinesOfTheLineByLineDecoding) {
    const char* const pieces[] = {"x",  "=",    "=3D", "=00",   "=1B$B$\"=1B(B", "%41",           "%",
                                  "%0", "\r\n", "\n",  "=\r\n", "%\r\n",         "\x1B$B$$\x1B(B"};
    std::mt19937 rng(5);
    for (const bool bUrl : {false, true}) {
        for (int trial = 0; trial < 500; ++trial) {
            std::string text;
            for (size_t i = rng() % 60; i-- > 0;)
                text += pieces[rng() % std::size(pieces)];
            LineSteps steps;
            steps.decode = bUrl ? LineDecoding::Url : LineDecoding::QuotedPrintable;
            steps.bJis = rng() % 2;

            Lines expected;
            CSoftBreakJoiner softBreaks;
            CContinuationJoiner continuations;
            CLineJoiner& joiner = bUrl ? static_cast<CLineJoiner&>(continuations) : softBreaks;
            const auto decode = [&](std::span<char> line) {
                (bUrl ? DecodeURL : DecodeQP)(line.data());
                if (steps.bJis) jis2sjis(line.data());
                expected.emplace_back(line.data());
            };
            for (size_t nPos = 0; nPos != text.size();) {
                const size_t nLf = text.find('\n', nPos);
                const size_t nNext = nLf == std::string::npos ? text.size() : nLf + 1;
                if (auto logical = joiner.Feed(std::string_view(text).substr(nPos, nNext - nPos)))
                    decode(*logical);
                nPos = nNext;
            }
            if (auto last = joiner.Finish()) decode(*last);

            ASSERT_EQ(ConvertInBlocks(text, steps, false, 16).logical, expected)
                << bUrl << " trial " << trial;
        }
    }
}

} // namespace
