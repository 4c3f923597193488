// Clause boundaries, words at a distance, whole-word tests and context tests.
#include "tolva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace {

struct BoundaryCase {
    int mode;
    const char* text;
    long offset; // of the boundary; the length of the text when there is none
};

const BoundaryCase kBoundaryCases[] = {
    {0, "He said,\"go\" and left.", 7}, // a comma with a double quote after it
    {0, "say \"x\",y", 7},              // ... or before it
    {0, "a, b, \"c.\"", 8},             // other commas do not count; a dot before a quote does
    {0, "Stop! Now?", 9},               // "!" counts only without "?"
    {0, "Stop! Now.", 4},
    {0, "no marks", 8},
    {0, "a | b", 5},
    {1, "a | b", 1}, // " | " only in mode 1
    {1, "ab.c", 2},  // mode 1: the first dot
    {0, "ab.c", 4},  // mode 0: only a dot before a quote
    {0, "x.\" y?", 1},
    {2, "a. b?", 4}, // other modes: commas and marks only
    {1, "? a | b", 0},
    {0, "", 0},
};

TEST(GetSF, EarliestClauseBoundary) {
    for (const auto& c : kBoundaryCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.text);
        EXPECT_EQ(getSF(c.mode, c.text) - c.text, c.offset);
    }
}

struct TokenCase {
    int count, mode, offset;
    std::string text, word;
};

const TokenCase kTokenCases[] = {
    {0, 0, 5, "the quick brown fox", "quick"},
    {1, 0, 5, "the quick brown fox", "brown"},
    {2, 0, 5, "the quick brown fox", "fox"},
    {3, 0, 5, "the quick brown fox", ""},
    {-1, 0, 5, "the quick brown fox", "the"},
    {-2, 0, 5, "the quick brown fox", ""},
    {0, 0, 3, "the quick brown fox", "quick"}, // on a separator: the next word
    {0, 0, 6, "it's don't", "don't"},
    {-1, 0, 6, "it's don't", "it's"},
    {1, 1, 0, "go home,\" now", "home"}, // mode 1 stops at the clause boundary
    {2, 1, 0, "go home,\" now", ""},
    {2, 0, 0, "go home,\" now", "now"},
    {-1, 1, 10, "one. two three", "two"},
    {-2, 1, 10, "one. two three", ""}, // behind the dot, a clause boundary backwards
    {-2, 0, 10, "one. two three", "one"},
    {0, 0, 3, "\x95\x5C abc", "abc"},
    {0, 0, 14, "the quick brown", "brown"},
    {0, 0, 15, "the quick brown", ""}, // offset at the terminator
    {0, 0, 16, "the quick brown", ""}, // outside the text
    {0, 0, -1, "the quick brown", ""},
};

TEST(Gettoken, WordAtADistance) {
    for (const auto& c : kTokenCases) {
        SCOPED_TRACE(testing::Message() << c.count << "/" << c.mode << "/" << c.offset << " " << c.text);
        char output[64] = "untouched";
        const std::string before = c.text;
        gettoken(c.count, c.mode, c.offset, 0, c.text.c_str(), output);
        EXPECT_EQ(std::string(output), c.word);
        EXPECT_EQ(c.text, before);
    }
}

// The room gettoken's output needs: the longest word that strword finds in the text, and its
// terminator.
size_t DocumentedRoom(const std::string& text) {
    std::string copy = text;
    size_t longest = 0;
    for (char* word = strword(copy.data()); word; word = strword(nullptr))
        longest = std::max(longest, std::strlen(word));
    return longest + 1;
}

// The output written into exactly the documented room, with guard bytes after it that must stay.
std::string TokenInRoom(int count, int mode, int offset, const std::string& text) {
    const size_t room = DocumentedRoom(text);
    std::string buffer(room + 8, '\x5a');
    gettoken(count, mode, offset, 0, text.c_str(), buffer.data());
    EXPECT_EQ(buffer.substr(room), std::string(8, '\x5a')) << "wrote past the room of " << room;
    return buffer.c_str();
}

// A double-byte character used to let a lead byte take the separator after it: the byte-wise
// reversed "\xa0\x82 cba" and a scan begun on a trail byte gave words longer than any of the text.
TEST(Gettoken, StaysWithinTheRoomOfTheLongestWord) {
    EXPECT_EQ(TokenInRoom(-1, 0, 6, "abc \x82\xa0"), "\x82\xa0");
    EXPECT_EQ(TokenInRoom(0, 0, 1, "\x81\x81 abc"), "\x81\x81");
    EXPECT_EQ(TokenInRoom(1, 0, 1, "\x81\x81 abc"), "abc");
    EXPECT_EQ(TokenInRoom(-1, 0, 4, "a'\x82\x61"), "\x82\x61");
    EXPECT_EQ(TokenInRoom(-2, 0, 4, "a'\x82\x61"), "a");

    const std::string pieces[] = {"a",        "b",        "1",        " ",    ",",    ".",    "'", "\x82\xa0",
                                  "\x82\x61", "\x81\x81", "\x95\x5c", "\x82", "\xa0", "\xb1", "?", "\""};
    std::mt19937 rng(14);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string text;
        for (size_t i = rng() % 12; i-- > 0;)
            text += pieces[rng() % std::size(pieces)];
        for (int count = -3; count <= 3; ++count)
            for (int offset = 0; offset <= static_cast<int>(text.size()); ++offset)
                for (int mode = 0; mode <= 1; ++mode) {
                    SCOPED_TRACE(testing::Message()
                                 << "trial " << trial << " " << count << "/" << mode << "/" << offset);
                    TokenInRoom(count, mode, offset, text);
                    if (HasFailure()) return;
                }
    }
}

TEST(Gettoken, WorkBufferLimitAndStrwordContinuation) {
    std::string text(995, 'x');
    text += " end"; // 999 bytes: the longest text that fits
    char output[1000];
    gettoken(1, 0, 0, 0, text.c_str(), output);
    EXPECT_STREQ(output, "end");
    text += "s"; // 1000 bytes: refused
    gettoken(1, 0, 0, 0, text.c_str(), output);
    EXPECT_STREQ(output, "");

    char words[] = "a b";
    ASSERT_STREQ(strword(words), "a");
    gettoken(0, 0, 0, 0, "x y", output);
    EXPECT_EQ(strword(nullptr), nullptr); // gettoken ends the strword scan
}

struct WordCheckCase {
    int mode;
    const char* text;
    int offset, length, rejected;
};

const WordCheckCase kWordCheckCases[] = {
    {1, "cats", 0, 3, 1},
    {3, "cat's", 0, 3, 0},
    {13, "cat's", 0, 3, 1},
    {0, "cats", 0, 3, 0},
    {1, "a cat b", 2, 3, 0},
    {1, "acat b", 1, 3, 1},
    {2, "acat b", 1, 3, 1},
    {3, "acat b", 1, 3, 0},
    {2, "a catb", 2, 3, 0},
    {3, "a catb", 2, 3, 1},
    {1, "9cat", 1, 3, 1}, // digits count as word bytes
    {1,
     "\x82\x61"
     "cat",
     2, 3, 1}, // and so does a trail byte that has a letter's value
    {11, "cat'", 0, 3, 1},
    {11, "cat-", 0, 3, 0},
    {21, "cat-", 0, 3, 1},
    {21, "cat'", 0, 3, 0},
    {23, "xcat-", 1, 3, 1},
    {23, "xcat.", 1, 3, 0},
    {31, "cat'", 0, 3, 1},
    {31, "cat-", 0, 3, 1},
    {31, "xcat", 1, 3, 1},
    {33, "xcat", 1, 3, 0},
    {33, "cat-", 0, 3, 1},
    {7, "cat", 0, 3, 1}, // an unknown mode always rejects
    {1, "cat", 0, 3, 0}, // the terminator after the match
    {1, "cat", 1, 3, 1}, // a match reaching past the terminator
    {0, "cat", -1, 1, 1},
};

TEST(Wordcheck, WholeWordModes) {
    for (const auto& c : kWordCheckCases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " " << c.text << " " << c.offset << "+" << c.length);
        EXPECT_EQ(wordcheck(c.mode, c.text, c.offset, c.length), c.rejected);
    }
}

struct ContextCase {
    int type, fold, mode, word_offset, word_length;
    std::string text, pattern;
    int result;
};

const ContextCase kContextCases[] = {
    {1, 0, 1, 0, 4, "look at it", "at", 0},
    {-9, 0, 1, 0, 4, "look at it", "at", 1},
    {1, 0, 1, 0, 4, "look atom", "at", 1}, // not a whole word
    {0, 0, 1, 0, 4, "look atom", "at", 1}, // type 0 takes any occurrence
    {0, 0, 1, 0, 4, "look here", "at", 0},
    {11, 0, 1, 0, 4, "look,\" at it", "at", 1}, // behind the clause boundary
    {1, 0, 1, 0, 4, "look,\" at it", "at", 0},
    {-9, 0, 1, 0, 4, "look,\" at it", "at", 0},
    {1, 0, 1, 0, 4, "look atom at", "at", 0}, // the second occurrence qualifies
    {2, 0, 1, 7, 3, "at the cat", "ta", 0},   // backwards, the pattern reversed
    {-1, 0, 1, 7, 3, "at the cat", "ta", 1},
    {2, 0, 1, 8, 3, "bat the cat", "ta", 1},  // "bat" is no whole-word match
    {12, 0, 1, 8, 3, "at. the cat", "ta", 1}, // behind the dot
    {2, 0, 1, 8, 3, "at. the cat", "ta", 0},
    {-10, 0, 1, 8, 3, "at. the cat", "ta", 0},
    {2, 0, 1, 5, 1, "\x82\xA0 a b", "\x82\xA0", 0},       // a double-byte character keeps its order
    {0, 1, 0, 0, 1, "\x82\x60\x82\x61 x", "\x82\x81", 1}, // folded full-width capital
    {0, 0, 0, 0, 1, "\x82\x60\x82\x61 x", "\x82\x81", 0},
    {0, 1, 0, 0, 1, "\x95\x82\x60", "\x82\x81", 0}, // 0x82 0x60 here is no character
    {5, 0, 1, 0, 4, "look at it", "at", 1},         // unknown types find nothing
    {-3, 0, 1, 0, 4, "look at it", "at", 0},
    {1, 0, 1, 20, 4, "look at it", "at", 1}, // a word outside the text
    {2, 0, 1, 10, 1, "look at it", "ta", 1},
    {1, 0, 1, -1, 4, "look at it", "at", 1},
};

TEST(Rekkc, ContextAroundAWord) {
    for (const auto& c : kContextCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " fold " << c.fold << " " << c.word_offset
                                        << "+" << c.word_length << " " << testing::PrintToString(c.text)
                                        << " / " << testing::PrintToString(c.pattern));
        EXPECT_EQ(
            Rekkc(c.type, c.fold, c.mode, c.word_offset, c.word_length, c.text.c_str(), c.pattern.c_str()),
            c.result);
    }
}

TEST(Rekkc, WorkBufferLimit) {
    std::string text(252, 'x');
    text += " at it"; // 258 bytes, then 259: both fit
    EXPECT_EQ(Rekkc(1, 0, 1, 0, 1, text.c_str(), "at"), 0);
    text += "!";
    EXPECT_EQ(Rekkc(1, 0, 1, 0, 1, text.c_str(), "at"), 0);
    text += "!"; // 260 bytes: refused with the not-found value of each polarity
    EXPECT_EQ(Rekkc(1, 0, 1, 0, 1, text.c_str(), "at"), 1);
    EXPECT_EQ(Rekkc(0, 0, 1, 0, 1, text.c_str(), "at"), 0);
}

} // namespace
