#include "LineJoiner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Feeds the raw lines in order and collects every logical line, the final one included.
Lines Join(CLineJoiner& joiner, const Lines& raw) {
    Lines logical;
    for (const std::string& line : raw)
        if (auto out = joiner.Feed(line)) logical.emplace_back(out->data(), out->size());
    if (auto out = joiner.Finish()) logical.emplace_back(out->data(), out->size());
    return logical;
}

struct Case {
    const char* name;
    Lines raw;
    Lines logical;
};

TEST(CSoftBreakJoiner, JoinsOnlyEqualsBeforeCrLf) {
    const Case cases[] = {
        {"two lines joined", {"name=\r\n", "value\r\n"}, {"namevalue\r\n"}},
        {"three lines joined", {"ab=\r\n", "cd=\r\n", "ef\r\n"}, {"abcdef\r\n"}},
        {"'=' then a space", {"ab= \r\n", "x\r\n"}, {"ab= \r\n", "x\r\n"}},
        {"'=' before a bare LF", {"ab=\n", "x\n"}, {"ab=\n", "x\n"}},
        {"encoded '=' before the line end", {"a=3D\r\n", "b"}, {"a=3D\r\n", "b"}},
        {"empty line", {"\r\n"}, {"\r\n"}},
        {"lines and joins mixed", {"a\r\n", "b=\r\n", "c\r\n", "d"}, {"a\r\n", "bc\r\n", "d"}},
        {"held text at the end becomes a line", {"a\r\n", "x=\r\n"}, {"a\r\n", "x"}},
        {"a soft break alone holds nothing but is kept", {"=\r\n"}, {""}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases) {
        CSoftBreakJoiner joiner;
        EXPECT_EQ(Join(joiner, c.raw), c.logical) << c.name;
        EXPECT_FALSE(joiner.IsHolding()) << c.name;
    }
}

TEST(CContinuationJoiner, JoinsEscapesCutByTheLineEnd) {
    const Case cases[] = {
        {"'%' before CR LF", {"abc%\r\n", "41\r\n"}, {"abc%41\r\n"}},
        {"'%' and a digit before CR LF", {"abc%4\r\n", "1def\r\n"}, {"abc%41def\r\n"}},
        {"complete escape", {"x%41\r\n", "y\r\n"}, {"x%41\r\n", "y\r\n"}},
        {"plain '%' continues too", {"50%\r\n", "off\r\n"}, {"50%off\r\n"}},
        {"'%' and a digit before a bare LF keeps the digit", {"abc%4\n", "1\n"}, {"abc%41\n"}},
        {"'%' before a bare LF", {"abc%\n", "41\n"}, {"abc%41\n"}},
        {"'%' two bytes before a bare LF", {"a%41\n", "b\n"}, {"a%41\n", "b\n"}},
        {"three-byte line", {"%\r\n", "41\r\n"}, {"%41\r\n"}},
        {"'%' three bytes before the line end", {"%xy\r\n", "z"}, {"%xy\r\n", "z"}},
        {"a last line without a line end never continues", {"a\r\n", "abc%"}, {"a\r\n", "abc%"}},
        {"held text at the end becomes a line", {"a%4\r\n"}, {"a%4"}},
        {"each line is tested on its own bytes", {"%\r\n", "4\r\n", "1\r\n"}, {"%4\r\n", "1\r\n"}},
        {"several continuations", {"%\r\n", "%4\r\n", "1\r\n"}, {"%%41\r\n"}},
    };
    for (const Case& c : cases) {
        CContinuationJoiner joiner;
        EXPECT_EQ(Join(joiner, c.raw), c.logical) << c.name;
    }
}

TEST(CLineJoiner, FeedInPlaceHandsBackTheCallersLineWhenNothingIsHeld) {
    CSoftBreakJoiner joiner;
    std::string plain = "abc\r\n";
    auto out = joiner.FeedInPlace(plain);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->data(), plain.data());
    EXPECT_EQ(out->size(), plain.size());

    std::string first = "ab=\r\n", second = "cd\r\n";
    EXPECT_FALSE(joiner.FeedInPlace(first));
    out = joiner.FeedInPlace(second);
    ASSERT_TRUE(out);
    EXPECT_EQ(std::string(out->data(), out->size()), "abcd\r\n");
    EXPECT_EQ(out->data()[out->size()], '\0'); // the joined line is zero-terminated
}

TEST(CLineJoiner, ResetForgetsHeldText) {
    CSoftBreakJoiner joiner;
    EXPECT_FALSE(joiner.Feed("held=\r\n"));
    EXPECT_TRUE(joiner.IsHolding());
    joiner.Reset();
    auto out = joiner.Feed("new\r\n");
    ASSERT_TRUE(out);
    EXPECT_EQ(std::string(out->data(), out->size()), "new\r\n");
}

TEST(CLineJoiner, HasNoLengthLimit) {
    // A logical line far longer than any fixed working buffer, joined from many soft breaks.
    CSoftBreakJoiner joiner;
    const std::string piece(75, 'q');
    for (int i = 0; i < 2000; ++i)
        ASSERT_FALSE(joiner.Feed(piece + "=\r\n"));
    auto out = joiner.Feed("end\r\n");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 2000 * piece.size() + 5);
    EXPECT_EQ(std::string(out->data() + out->size() - 5, 5), "end\r\n");
}

// Joining loses no byte: the logical lines are the raw lines less exactly the bytes each rule
// cuts, in order, whatever the lines hold.
TEST(CLineJoiner, LosesNoByte) {
    const std::string alphabet = "=%4a\r\n";
    std::mt19937 rng(7);
    for (JoinRule rule : {SoftBreakCut, ContinuationCut}) {
        for (int trial = 0; trial < 2000; ++trial) {
            Lines raw(rng() % 8);
            std::string expected;
            for (std::string& line : raw) {
                line.resize(rng() % 6);
                for (char& c : line)
                    c = alphabet[rng() % alphabet.size()];
                if (rng() % 4) line += rng() % 2 ? "\r\n" : "\n";
                expected += line.substr(0, line.size() - rule(line));
            }
            CLineJoiner joiner(rule);
            std::string joined;
            for (const std::string& line : Join(joiner, raw))
                joined += line;
            ASSERT_EQ(joined, expected) << "trial " << trial;
        }
    }
}

} // namespace
