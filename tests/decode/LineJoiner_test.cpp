/*
 * Tests the line joiners, which take raw lines one at a time and pass each finished logical line
 * to a callback as a std::span<char>. CSoftBreakJoiner joins a line whose '=' comes right before
 * CR LF with the following line. CContinuationJoiner joins a line cut inside a '%' escape when the
 * next line completes a valid one. A joiner may hold a line until a later Feed decides it, so
 * Finish is needed to get the last logical line, and Reset drops anything held. Random lines are
 * compared with reference::JoinLines.
 */
#include "JoinReference.h"
#include "LineJoiner.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Feeds the raw lines in order and collects every logical line, the final one included.
Lines Join(CLineJoiner& joiner, const Lines& raw) {
    // Each span is copied into a string as it arrives, since it points into the caller's or the
    // joiner's buffer.
    Lines logical;
    const auto collect = [&logical](std::span<char> out) { logical.emplace_back(out.data(), out.size()); };
    for (const std::string& line : raw)
        joiner.Feed(line, collect);
    // Finish passes on any held line, which may have no line end, as in the "x=\r\n" case.
    joiner.Finish(collect);
    return logical;
}

// The logical lines a single Feed gives.
Lines FeedOne(CLineJoiner& joiner, std::string_view line) {
    // No Finish is called here, so a line held after this Feed stays in the joiner for the next
    // call.
    Lines logical;
    joiner.Feed(line, [&logical](std::span<char> out) { logical.emplace_back(out.data(), out.size()); });
    return logical;
}

struct Case {
    const char* name;
    Lines raw;
    Lines logical;
};

TEST(CSoftBreakJoiner, JoinsOnlyEqualsBeforeCrLf) {
    // Traces: "ab= \r\n" is not joined because a space separates '=' from CR LF. "a=G=\r\n" is
    // joined because only the last '=' matters. A lone "=\r\n" gives one empty logical line at
    // Finish.
    const Case cases[] = {
        {"two lines joined", {"name=\r\n", "value\r\n"}, {"namevalue\r\n"}},
        {"three lines joined", {"ab=\r\n", "cd=\r\n", "ef\r\n"}, {"abcdef\r\n"}},
        {"'=' then a space", {"ab= \r\n", "x\r\n"}, {"ab= \r\n", "x\r\n"}},
        {"'=' before a bare LF", {"ab=\n", "x\n"}, {"ab=\n", "x\n"}},
        {"encoded '=' before the line end", {"a=3D\r\n", "b"}, {"a=3D\r\n", "b"}},
        {"a bad escape joins all the same", {"a=G=\r\n", "b\r\n"}, {"a=Gb\r\n"}},
        {"empty line", {"\r\n"}, {"\r\n"}},
        {"lines and joins mixed", {"a\r\n", "b=\r\n", "c\r\n", "d"}, {"a\r\n", "bc\r\n", "d"}},
        // A soft break at the end of the text means that the text ends without a line end.
        {"held text at the end becomes a line", {"a\r\n", "x=\r\n"}, {"a\r\n", "x"}},
        {"a soft break alone holds nothing but is kept", {"=\r\n"}, {""}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases) {
        CSoftBreakJoiner joiner;
        EXPECT_EQ(Join(joiner, c.raw), c.logical) << c.name;
        // After Finish nothing may stay held, whatever the last line was.
        EXPECT_FALSE(joiner.IsHolding()) << c.name;
    }
}

TEST(CContinuationJoiner, JoinsValidEscapesCutByTheLineEnd) {
    // Trace: "abc%4\r\n" ends in '%' and one digit, and "1def" supplies the second digit of "%41".
    // The lines become "abc%41def\r\n", which takes the second line's end. A "%00", a non-hex
    // byte, or a next line too short to finish the escape leaves the first line with its line end.
    const Case cases[] = {
        {"'%' before CR LF", {"abc%\r\n", "41\r\n"}, {"abc%41\r\n"}},
        {"'%' and a digit before CR LF", {"abc%4\r\n", "1def\r\n"}, {"abc%41def\r\n"}},
        {"complete escape", {"x%41\r\n", "y\r\n"}, {"x%41\r\n", "y\r\n"}},
        {"'%' and a digit before a bare LF keeps the digit", {"abc%4\n", "1\n"}, {"abc%41\n"}},
        {"'%' before a bare LF", {"abc%\n", "41\n"}, {"abc%41\n"}},
        {"'%' two bytes before a bare LF", {"a%41\n", "b\n"}, {"a%41\n", "b\n"}},
        {"three-byte line", {"%\r\n", "41\r\n"}, {"%41\r\n"}},
        {"'%' three bytes before the line end", {"%xy\r\n", "z"}, {"%xy\r\n", "z"}},
        {"a last line without a line end never continues", {"a\r\n", "abc%"}, {"a\r\n", "abc%"}},
        {"several continuations", {"%\r\n", "41%\r\n", "1f\r\n"}, {"%41%1f\r\n"}},
        // The line keeps its line end when the escape it cuts turns out invalid.
        {"plain '%' before the line end", {"50%\r\n", "off\r\n"}, {"50%\r\n", "off\r\n"}},
        {"plain '%' before a bare LF", {"50%\n", "off\n"}, {"50%\n", "off\n"}},
        {"'%' and a non-digit", {"a%g\r\n", "1\r\n"}, {"a%g\r\n", "1\r\n"}},
        {"'%' and a digit, then a non-digit", {"a%4\r\n", "g\r\n"}, {"a%4\r\n", "g\r\n"}},
        {"the escape would be %00", {"a%\r\n", "00\r\n"}, {"a%\r\n", "00\r\n"}},
        {"the next line too short", {"%\r\n", "4\r\n", "1\r\n"}, {"%\r\n", "4\r\n", "1\r\n"}},
        {"refused, then the next line goes on itself",
         {"a%\r\n", "x%\r\n", "41\r\n"},
         {"a%\r\n", "x%41\r\n"}},
        {"held text at the end keeps its line end", {"a%4\r\n"}, {"a%4\r\n"}},
        {"an empty next line", {"a%\r\n", "\r\n", "b"}, {"a%\r\n", "\r\n", "b"}},
    };
    for (const Case& c : cases) {
        CContinuationJoiner joiner;
        EXPECT_EQ(Join(joiner, c.raw), c.logical) << c.name;
        // The reference must pass the same table, which gives meaning to the random comparison at
        // the end.
        EXPECT_EQ(reference::JoinLines(c.raw, true), c.logical) << c.name; // the reference agrees
    }
}

TEST(CLineJoiner, OneLineMayCompleteTwoLogicalLines) {
    CContinuationJoiner joiner;
    // "50%\r\n" is held undecided, then "off" cannot complete a hex escape, so the second Feed
    // releases both lines.
    EXPECT_EQ(FeedOne(joiner, "50%\r\n"), Lines{});
    EXPECT_EQ(FeedOne(joiner, "off\r\n"), (Lines{"50%\r\n", "off\r\n"}));
    EXPECT_EQ(FeedOne(joiner, "a%\r\n"), Lines{});
    // "z%4" itself ends in a cut escape, so after "a%\r\n" is released the new line is held.
    EXPECT_EQ(FeedOne(joiner, "z%4\r\n"), Lines{"a%\r\n"}); // and the new line is held
    EXPECT_TRUE(joiner.IsHolding());
}

TEST(CLineJoiner, FeedInPlaceHandsBackTheCallersLineWhenNothingIsHeld) {
    CSoftBreakJoiner joiner;
    std::vector<std::span<char>> out;
    const auto collect = [&out](std::span<char> line) { out.push_back(line); };
    std::string plain = "abc\r\n";
    // With nothing held, the callback receives the caller's own buffer (same pointer, same size)
    // rather than a copy.
    joiner.FeedInPlace(plain, collect);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].data(), plain.data());
    EXPECT_EQ(out[0].size(), plain.size());

    std::string first = "ab=\r\n", second = "cd\r\n";
    out.clear();
    // "ab=\r\n" is held, so nothing comes out until the second line completes it in the joiner's
    // own storage.
    joiner.FeedInPlace(first, collect);
    EXPECT_TRUE(out.empty());
    joiner.FeedInPlace(second, collect);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::string(out[0].data(), out[0].size()), "abcd\r\n");
    // This reads one byte past the span, which works only because the joiner keeps a zero after
    // joined text.
    EXPECT_EQ(out[0].data()[out[0].size()], '\0'); // the joined line is zero-terminated
}

TEST(CLineJoiner, ResetForgetsHeldText) {
    CSoftBreakJoiner joiner;
    EXPECT_EQ(FeedOne(joiner, "held=\r\n"), Lines{});
    EXPECT_TRUE(joiner.IsHolding());
    // After Reset, "held" is gone, so "new\r\n" comes out alone rather than as "heldnew\r\n".
    joiner.Reset();
    EXPECT_EQ(FeedOne(joiner, "new\r\n"), Lines{"new\r\n"});
}

TEST(CLineJoiner, HasNoLengthLimit) {
    // A logical line far longer than any fixed working buffer, joined from many soft breaks.
    CSoftBreakJoiner joiner;
    // 2000 lines of 75 bytes each, every one ending in a soft break. The join is 150000 bytes plus
    // "end\r\n", so 150005 bytes.
    const std::string piece(75, 'q');
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(FeedOne(joiner, piece + "=\r\n"), Lines{});
    const Lines out = FeedOne(joiner, "end\r\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 2000 * piece.size() + 5);
    EXPECT_EQ(out[0].substr(out[0].size() - 5), "end\r\n");
}

// Random lines rich in the bytes the rules look at give the reference's logical lines: no byte is
// lost but what a join drops.
TEST(CLineJoiner, MatchesThePlainRules) {
    // Besides '=', '%', hex digits, CR and LF, the alphabet has 'a' and 'g', which are not hex
    // digits.
    const std::string alphabet = "=%40ag\r\n";
    std::mt19937 rng(7);
    for (const bool bUrl : {false, true}) {
        for (int trial = 0; trial < 3000; ++trial) {
            // A trial has 0 to 7 lines of 0 to 5 bytes each. Three lines in four get a line end,
            // half of those CR LF. CR and LF can also be drawn inside a line.
            Lines raw(rng() % 8);
            for (std::string& line : raw) {
                line.resize(rng() % 6);
                for (char& c : line)
                    c = alphabet[rng() % alphabet.size()];
                if (rng() % 4) line += rng() % 2 ? "\r\n" : "\n";
            }
            // bUrl picks both the joiner's rule and the reference's mode, so each side applies the
            // same rule.
            CLineJoiner joiner(bUrl ? kContinuationRule : kSoftBreakRule);
            ASSERT_EQ(Join(joiner, raw), reference::JoinLines(raw, bUrl)) << "trial " << trial;
        }
    }
}

} // namespace
