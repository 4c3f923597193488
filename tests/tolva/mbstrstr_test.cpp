// Character-wise substring search, against a reference that walks characters as described.
#include "SearchReference.h"
#include "tolva.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct Case {
    std::string text, pattern;
    long offset; // -1: no match
};

const Case kCases[] = {
    {"abc", "", 0},
    {"", "", 0},
    {"", "a", -1},
    {"abcabc", "ca", 2},
    {"abc", "abcd", -1},
    {"\x82\xA0"
     "abc",
     "abc", 2},
    {"\x82\xA0"
     "a",
     "\xA0"
     "a",
     1},                      // candidates start at every byte
    {"\x95\x5C\\", "\\", 1},  // ... so the 0x5C trail byte matches too
    {"\x82\xA0", "\x82", -1}, // a lone lead byte matches only a lone lead byte
    {"a\x82", "\x82", 1},
    {"\x82\x82", "\x82", 1},
    {"x\x82\xA0y\x82", "y\x82", 3},
    {"\x8A\xBF\x8E\x9A", "\x8E\x9A", 2},
};

TEST(Mbstrstr, Cases) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " / " + testing::PrintToString(c.pattern));
        const char* hit = mbstrstr(c.text.c_str(), c.pattern.c_str());
        EXPECT_EQ(hit ? hit - c.text.c_str() : -1, c.offset);
    }
}

TEST(Mbstrstr, AgreesWithTheCharacterWalkOnRandomText) {
    // Few distinct bytes, lead bytes among them, so matches and near-matches are frequent.
    const char alphabet[] = {'a', 'b', '\\', '\x82', '\x95', '\xA0', '\x40'};
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1), text_len(0, 40), pattern_len(0, 4);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text(text_len(rng), ' '), pattern(pattern_len(rng), ' ');
        for (char& c : text)
            c = alphabet[pick(rng)];
        for (char& c : pattern)
            c = alphabet[pick(rng)];
        ASSERT_EQ(mbstrstr(text.c_str(), pattern.c_str()), reference::mbstrstr(text.c_str(), pattern.c_str()))
            << testing::PrintToString(text) << " / " << testing::PrintToString(pattern);
    }
}

} // namespace
