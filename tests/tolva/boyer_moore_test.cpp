// The prepared-pattern Boyer-Moore search.
#include "SearchReference.h"
#include "tolva.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

long find(const std::string& text, const std::string& pattern) {
    bminitialize(pattern.c_str());
    const char* hit = bmstrstr(text.c_str(), pattern.c_str());
    return hit ? hit - text.c_str() : -1;
}

struct Case {
    std::string text, pattern;
    long offset;
};

const Case kCases[] = {
    {"abcabd", "abd", 3},
    {"ab", "abd", -1}, // the text is shorter than the pattern
    {"abd", "abd", 0},
    {"bbba", "a", 3},
    {"aaa", "aa", 0},
    {"xxabcxxabc", "abc", 2},
    {"abcabcabd", "abcabd", 3},
    {"\x82\xA0"
     "a",
     "\xA0"
     "a",
     1}, // byte-wise: a match may start on a trail byte
    {"\x95\x5C\\", "\\", 1},
    {"abc", "", -1}, // an empty pattern finds nothing
    {"", "", -1},
    {"", "a", -1},
};

TEST(BoyerMoore, Cases) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " / " + testing::PrintToString(c.pattern));
        EXPECT_EQ(find(c.text, c.pattern), c.offset);
    }
}

TEST(BoyerMoore, OnePreparationServesManySearches) {
    const char text[] = "xxabcxxabc";
    bminitialize("abc");
    const char* first = bmstrstr(text, "abc");
    ASSERT_EQ(first, text + 2);
    EXPECT_EQ(bmstrstr(first + 1, "abc"), text + 7);
    EXPECT_EQ(bmstrstr(text + 8, "abc"), nullptr);
    const char other[] = "zzzabc"; // another text, the same preparation
    EXPECT_EQ(bmstrstr(other, "abc"), other + 3);
}

TEST(BoyerMoore, PatternShorterThanThePreparedOneFindsNothing) {
    bminitialize("abcd");
    EXPECT_EQ(bmstrstr("xxabcxx", "abc"), nullptr);
    // A longer one is searched for as far as the prepared length.
    bminitialize("ab");
    const char text[] = "xxabyy";
    EXPECT_EQ(bmstrstr(text, "abc"), text + 2);
}

TEST(BoyerMoore, AgreesWithMemmemOnRandomText) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> byte(1, 4), text_len(0, 300), pattern_len(1, 12);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text(static_cast<size_t>(text_len(rng)), ' '),
            pattern(static_cast<size_t>(pattern_len(rng)), ' ');
        for (char& c : text)
            c = static_cast<char>('a' + byte(rng));
        for (char& c : pattern)
            c = static_cast<char>('a' + byte(rng));
        const void* expected = memmem(text.data(), text.size(), pattern.data(), pattern.size());
        bminitialize(pattern.c_str());
        ASSERT_EQ(static_cast<const void*>(bmstrstr(text.c_str(), pattern.c_str())), expected)
            << text << " / " << pattern;
    }
}

TEST(BoyerMoore, AnotherPatternOfThePreparedLengthFollowsThePreparedTable) {
    // The prepared table steers the search over the given pattern's bytes, which may skip its
    // matches; long texts take the unrolled shift loop as well.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 3), text_len(0, 3000), pattern_len(1, 20);
    for (int trial = 0; trial < 3000; ++trial) {
        const size_t m = static_cast<size_t>(pattern_len(rng));
        std::string text(static_cast<size_t>(text_len(rng)), ' '), prepared(m, ' '), given(m, ' ');
        for (char& c : text)
            c = static_cast<char>('a' + byte(rng));
        for (char& c : prepared)
            c = static_cast<char>('a' + byte(rng));
        for (char& c : given)
            c = static_cast<char>('a' + byte(rng));
        if (trial % 2) given.back() = prepared.back(); // the same last byte half of the time
        bminitialize(prepared.c_str());
        ASSERT_EQ(bmstrstr(text.c_str(), given.c_str()),
                  reference::bmstrstr(prepared, text.c_str(), given.c_str()))
            << text << " / " << prepared << " / " << given;
    }
}

TEST(BoyerMoore, LongTextIsSearchedBeyondTheFirstChunk) {
    std::string text(100000, 'x');
    text.replace(70000, 5, "needl");
    text.replace(90000, 6, "needle");
    bminitialize("needle");
    EXPECT_EQ(bmstrstr(text.c_str(), "needle"), text.c_str() + 90000);
    text.resize(90004); // the match is cut by the end of the text
    EXPECT_EQ(bmstrstr(text.c_str(), "needle"), nullptr);
}

} // namespace
