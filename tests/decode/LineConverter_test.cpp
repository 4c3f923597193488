/*
 * Tests CLineConverter, which cuts a text into blocks and converts its lines through the steps
 * switched on in LineSteps (decode, bJis, bEuc, bRestoreEsc). BlockEnd is checked directly against
 * hand-picked texts. The other tests go through ConvertInBlocks, which returns both the raw lines
 * and the converted logical lines. Those results are compared with a run at nWant 0, or with
 * reference::ConvertText. Random texts come from fixed-seed generators over small piece lists, so
 * a failing trial number fails the same way on every run.
 */
#include "LineConverter.h"

#include "BadInput.h"
#include "BlockConversion.h"
#include "ConversionReference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// As the cases expect, BlockEnd returns the last logical line end at or before the reach nWant.
// Failing that, it returns the first logical line end after the reach, and failing that, the
// text's length. For "aa\r\nbb\r\ncc\r\n" with reach 9, the line ends fall at 4, 8 and 12, so the
// block ends at 8.
TEST(CLineConverter, BlocksEndWhereNoLogicalLineGoesOn) {
    struct Case {
        const char* name;
        LineDecoding decode;
        bool bLfLines;
        std::string text;
        // nWant is the reach in bytes; nEnd is the offset where the block is expected to end.
        size_t nWant;
        size_t nEnd;
    };
    // Traces: in "aa\r\nb=\r\ncc\r\n" the end at 8 follows "=", so it is passed over and the block
    // falls back to 4. In "a=\r\nb=\r\ncc\r\ndd" both ends within reach 5 are soft, so the block
    // runs on to 12. In the URL case, "%4" before the end at 7 is joined with "1", leaving 3. With
    // no decoding, the end at 7 counts as it is.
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
        // The decode mode is given to the converter at construction, so each case builds its own
        // converter.
        const CLineConverter converter(steps);
        EXPECT_EQ(converter.BlockEnd(c.text.data(), c.text.size(), c.nWant, c.bLfLines), c.nEnd) << c.name;
    }
}

// Whatever the cuts, converting block by block gives what converting the whole text gives, and
// the raw lines put back together are the text.
TEST(CLineConverter, BlocksConvertAsTheWholeText) {
    // The pieces mix whole and cut escapes, kanji runs with and without their ESC bytes, and every
    // kind of line end. Random joins of them therefore cut escapes across both lines and blocks.
    const char* const pieces[] = {"a",    "=",  "=3D",   "=1B$B$\"=1B(B", "%", "%4", "%41", "\x1B$B$$\x1B(B",
                                  "\r\n", "\n", "=\r\n", "%\r\n",         "\r"};
    std::mt19937 rng(11);
    for (const LineDecoding decode : {LineDecoding::QuotedPrintable, LineDecoding::Url, LineDecoding::None}) {
        for (int trial = 0; trial < 300; ++trial) {
            std::string text;
            // The loop runs rng() % 120 times, so a text has 0 to 119 pieces; empty texts are
            // skipped just below.
            for (size_t i = rng() % 120; i-- > 0;)
                text += pieces[rng() % std::size(pieces)];
            if (text.empty()) continue;
            LineSteps steps;
            steps.decode = decode;
            // Each option is drawn per trial: bJis half the time, bRestoreEsc one time in four,
            // and bare LFs as line ends one time in three.
            steps.bJis = rng() % 2;
            steps.bRestoreEsc = rng() % 4 == 0;
            const bool bLfLines = rng() % 3 == 0;
            // The nWant 0 result is the baseline that every other reach below must match exactly.
            const ConvertedLines whole = ConvertInBlocks(text, steps, bLfLines, 0);
            std::string rejoined;
            // The raw lines must cover the text byte for byte, including a last line that has no
            // line end.
            for (const std::string& raw : whole.raw)
                rejoined += raw;
            ASSERT_EQ(rejoined, text) << trial;
            // A reach of 1 forces a block end at nearly every logical line, 7 cuts within pieces,
            // and 40 spans several lines.
            for (const size_t nWant : {1u, 7u, 40u}) {
                const ConvertedLines blocks = ConvertInBlocks(text, steps, bLfLines, nWant);
                ASSERT_EQ(blocks.raw, whole.raw) << int(decode) << " trial " << trial << " want " << nWant;
                ASSERT_EQ(blocks.logical, whole.logical)
                    << int(decode) << " trial " << trial << " want " << nWant;
            }
        }
    }
}

// Random texts of escapes, line ends and kanji runs, good and bad, converted as the plain reference
// converts them, whole and in blocks.
TEST(CLineConverter, GivesThePlainConversion) {
    // Compared with the set above, these pieces add bad and cut escapes, runs opened and never
    // closed, stray escape sequences, high bytes, and bare letters and digits that the steps must
    // pass through.
    const char* const pieces[] = {"x",        "=",    "=3D",    "=00",      "=1B$B$\"=1B(B",  "%41",
                                  "%",        "%0",   "\r\n",   "\n",       "=\r\n",          "%\r\n",
                                  "G",        "4",    "\x1B$B", "\x1B$B$$", "\x1B$B$$\x1B(B", "\x1B(B",
                                  "\xA4\xA2", "\xC5", "\0"};
    std::mt19937 rng(5);
    for (const LineDecoding decode : {LineDecoding::QuotedPrintable, LineDecoding::Url, LineDecoding::None}) {
        // Unlike the test above, an empty text is not skipped here, so the empty input is compared
        // too.
        for (int trial = 0; trial < 500; ++trial) {
            std::string text;
            for (size_t i = rng() % 60; i-- > 0;)
                text += pieces[rng() % std::size(pieces)];
            LineSteps steps;
            steps.decode = decode;
            steps.bJis = rng() % 2;
            // bEuc is switched on one time in three.
            steps.bEuc = rng() % 3 == 0;
            steps.bRestoreEsc = rng() % 4 == 0;
            const bool bLfLines = rng() % 3 == 0;
            // The plain reference gives the expected lines; both a reach of 0 and a reach of 16
            // must reproduce them.
            const Lines expected = reference::ConvertText(text, steps, bLfLines);
            ASSERT_EQ(ConvertInBlocks(text, steps, bLfLines, 0).logical, expected)
                << int(decode) << " trial " << trial;
            ASSERT_EQ(ConvertInBlocks(text, steps, bLfLines, 16).logical, expected)
                << int(decode) << " trial " << trial;
        }
    }
}

// Line for line: as many converted lines as raw ones, each ending as its raw line does.
void ExpectLineForLine(const Lines& converted, const Lines& raw, const std::string& name) {
    // Sizes are asserted first, so the loop below never indexes past the end of converted.
    ASSERT_EQ(converted.size(), raw.size()) << name;
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string& line = converted[i];
        // LineEndLength gives the length of a line's trailing line end, so substr keeps just that
        // end. For example, "ab\r\n" keeps "\r\n", and a line without an end keeps "".
        EXPECT_EQ(line.substr(line.size() - reference::LineEndLength(line)),
                  raw[i].substr(raw[i].size() - reference::LineEndLength(raw[i])))
            << name << " line " << i;
    }
}

// The bytes that no step can take (below 0x21 but ESC, and DEL) stay in order: the text's
// subsequence of them is one of the converted text's.
void ExpectKept(const std::string& in, const std::string& out, const std::string& name) {
    // k is where the next search starts, so each checked byte must be found after the previous
    // match. For "a\rb\n", CR and then LF must appear in that order in out.
    size_t k = 0;
    for (const char c : in) {
        const auto b = static_cast<unsigned char>(c);
        // 0x7F is above 0x21, so the second test is what brings DEL back in; only control bytes
        // below 0x21 (space included, ESC excluded) and DEL are checked.
        if ((b >= 0x21 || b == 0x1B) && b != 0x7F) continue;
        k = out.find(c, k);
        // ASSERT leaves only this helper; the calling test goes on to its next row.
        ASSERT_NE(k, std::string::npos) << name;
        ++k;
    }
}

// The table of bad input through the pipeline, each row on its own and all of them as one text, in
// blocks of every size that matters: exactly what the plain reference gives, every line with its
// line end.
TEST(CLineConverter, BadInputLosesNothing) {
    // Each table pairs a set of bad-input rows with the steps they are converted with.
    struct Table {
        std::vector<badinput::Row> rows;
        LineSteps steps;
    };
    // Designated initializers set only the named fields; the rest, and all of qpJis, keep
    // LineSteps' defaults.
    const LineSteps qp{.bJis = false}, url{.decode = LineDecoding::Url, .bJis = false},
        jis{.decode = LineDecoding::None}, euc{.decode = LineDecoding::None, .bJis = false, .bEuc = true},
        qpJis;
    Table tables[] = {
        {badinput::EscapeLines('='), qp},    {badinput::EscapesAcrossBreaks('='), qp},
        {badinput::EscapeLines('%'), url},   {badinput::EscapesAcrossBreaks('%'), url},
        {badinput::JisLines(), jis},         {badinput::EucLines(), euc},
        {badinput::EscapeLines('='), qpJis}, {badinput::JisLines(), qpJis},
    };
    for (const Table& table : tables) {
        // When a decode step is on, lines may be joined, so line counts and line ends may differ
        // from the raw text.
        const bool bJoins = table.steps.decode != LineDecoding::None;
        for (const badinput::Row& row : table.rows) {
            const Lines expected = reference::ConvertText(row.text, table.steps, false);
            const Lines converted = ConvertInBlocks(row.text, table.steps, false, 0).logical;
            ASSERT_EQ(converted, expected) << row.name;
            if (bJoins) continue; // joins take line ends: the reference says which
            ExpectLineForLine(converted, reference::RawLines(row.text), row.name);
            // The converted lines are concatenated into one output for the in-order control-byte
            // check.
            std::string out;
            for (const std::string& line : converted)
                out += line;
            ExpectKept(row.text, out, row.name);
        }
        // All rows are then converted as one text, so bad input in one row must leave the next
        // row's conversion unchanged, at every reach listed.
        const std::string text = badinput::AsText(table.rows);
        const Lines expected = reference::ConvertText(text, table.steps, false);
        // When nothing joins, the reference output itself must keep one line per raw line, with
        // the same line ends.
        if (!bJoins) ExpectLineForLine(expected, reference::RawLines(text), "all rows");
        for (const size_t nWant : {0u, 1u, 5u, 64u})
            EXPECT_EQ(ConvertInBlocks(text, table.steps, false, nWant).logical, expected)
                << "blocks of " << nWant;
    }
}

// The reproducers: one bad byte used to eat the rest of its line and the line end with it.
TEST(CLineConverter, BadBytesNoLongerEatTheirLine) {
    // qp is the default LineSteps; restore differs from it only in bRestoreEsc.
    const LineSteps qp, euc{.decode = LineDecoding::None, .bJis = false, .bEuc = true},
        restore{.bRestoreEsc = true};
    // Each case gives an input and its exact logical lines; every expected line keeps its own line
    // end, and the "next" line after it comes out whole.
    const struct {
        const char* name;
        LineSteps steps;
        std::string in;
        Lines out;
    } cases[] = {
        {"QP: a bad escape", qp, "x=3Dy=ZZz\r\nnext\r\n", {"x=y=ZZz\r\n", "next\r\n"}},
        {"EUC: a bad unit",
         euc,
         "\xbb\xb3\xc5?\xcd\xcd\r\nnext\r\n",
         {"\x8e\x52\xc5?\x97\x6c\r\n", "next\r\n"}},
        {"QP: '=' inside JIS that lost its ESC bytes",
         restore,
         "$B$=$l(B\r\nnext\r\n",
         {"\x82\xbb\x82\xea\r\n", "next\r\n"}},
        {"QP: an encoded header word",
         qp,
         "From: =?ISO-2022-JP?B?GyRC?= <a@b>\r\n",
         {"From: =?ISO-2022-JP?B?GyRC?= <a@b>\r\n"}},
        {"QP: a header parameter", qp, "charset=ISO-2022-JP\r\n", {"charset=ISO-2022-JP\r\n"}},
    };
    // Each case uses nWant 0, with bare LFs not counted as line ends.
    for (const auto& c : cases)
        EXPECT_EQ(ConvertInBlocks(c.in, c.steps, false, 0).logical, c.out) << c.name;
}

} // namespace
