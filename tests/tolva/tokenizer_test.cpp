// The two tokenizers and their process-wide continuations.
#include "tolva.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

Strings all_tokens(std::string text, const char* delimiters) {
    Strings tokens;
    for (char* t = mbstrtok(text.data(), delimiters); t; t = mbstrtok(nullptr, delimiters))
        tokens.emplace_back(t);
    return tokens;
}

struct TokCase {
    std::string text;
    const char* delimiters;
    Strings tokens;
};

const TokCase kTokCases[] = {
    {"a;b;c", ";", {"a", "b", "c"}},
    {";;", ";", {}},
    {"", ";", {}},
    {";a;;b;", ";", {"a", "b"}},
    {"*.txt;*.log", ";", {"*.txt", "*.log"}},
    {"a b,c", " ,", {"a", "b", "c"}},
    {"a\x81\x41"
     "b\x81\x41",
     "\x81\x41",
     {"a", "b"}},                             // double-byte delimiter
    {"\x95\x5C\\x", "\\", {"\x95\x5C", "x"}}, // 0x5C trail byte is no delimiter
    {"\x81\x40"
     "a@b",
     "@",
     {"\x81\x40"
      "a",
      "b"}}, // nor is a 0x40 trail byte
    {"a\x81\x41"
     "b",
     "A",
     {"a\x81\x41"
      "b"}},                // the delimiter "A" is not the trail byte 0x41
    {"a;\x82", ";", {"a"}}, // a token that is a lone lead byte is none
};

TEST(Mbstrtok, SplitsAtDelimiterCharacters) {
    for (const auto& c : kTokCases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(all_tokens(c.text, c.delimiters), c.tokens);
    }
}

TEST(Mbstrtok, WritesZerosOverDelimitersAndContinuesAcrossCalls) {
    char text[] = "ab\x81\x41"
                  "cd";
    EXPECT_EQ(mbstrtok(text, "\x81\x41"), text);
    EXPECT_EQ(text[2], '\0');
    EXPECT_EQ(text[3], '\0'); // both bytes of a double-byte delimiter
    char other[] = "x;y";
    EXPECT_STREQ(mbstrtok(other, ";"), "x"); // a new scan ends the first one
    EXPECT_STREQ(mbstrtok(nullptr, ";"), "y");
    EXPECT_EQ(mbstrtok(nullptr, ";"), nullptr);
    EXPECT_EQ(mbstrtok(nullptr, ";"), nullptr); // stays ended
}

Strings all_words(std::string text) {
    Strings words;
    for (char* w = strword(text.data()); w; w = strword(nullptr))
        words.emplace_back(w);
    return words;
}

struct WordCase {
    std::string text;
    Strings words;
};

const WordCase kWordCases[] = {
    {"don't stop at 3.14, please", {"don't", "stop", "at", "3.14", "please"}},
    {"end.  ", {"end"}},
    {"1,000 and 10 000", {"1,000", "and", "10 000"}},
    {"rock'n'roll", {"rock'n'roll"}},
    {"'quoted' it's", {"quoted", "it's"}},
    {"a.b 3.x", {"a", "b", "3", "x"}},
    {"tab\tand\r\nnewline", {"tab", "and", "newline"}},
    {"\x8A\xBF\x8E\x9A abc", {"\x8A\xBF\x8E\x9A", "abc"}},
    {"a\x81\x5B"
     "b c",
     {"a\x81\x5B"
      "b",
      "c"}}, // a punctuation-valued trail byte stays in the word
    {"\x95\x5C!\x95\x5C", {"\x95\x5C", "\x95\x5C"}},
    {"ab\x82", {"ab\x82"}},
    {"...", {}},
    {"", {}},
};

TEST(Strword, EnglishWords) {
    for (const auto& c : kWordCases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(all_words(c.text), c.words);
    }
}

TEST(Strword, AnEmptyTextContinuesTheScan) {
    char text[] = "one two";
    EXPECT_STREQ(strword(text), "one");
    char empty[] = "";
    EXPECT_STREQ(strword(empty), "two");
    EXPECT_EQ(strword(nullptr), nullptr);
    EXPECT_EQ(strword(empty), nullptr);
}

} // namespace
