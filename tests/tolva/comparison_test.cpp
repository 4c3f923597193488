// Byte-wise comparisons, with and without ASCII case folding and a count.
#include "tolva.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CompareCase {
    const char* a;
    const char* b;
    int cmp;  // mbstrcmp: -1, 0, 1
    int icmp; // mbstricmp: difference of the first differing folded bytes
};

const CompareCase kCompareCases[] = {
    {"abc", "abc", 0, 0},
    {"abc", "abd", -1, 'c' - 'd'},
    {"abd", "abc", 1, 'd' - 'c'},
    {"ab", "abc", -1, -'c'},
    {"", "", 0, 0},
    {"ABC", "abc", -1, 0},
    {"a", "B", 1, 'a' - 'b'},
    {"[", "a", -1, '[' - 'a'}, // "[" sorts before the letters only once they are folded
    {"[", "A", 1, '[' - 'a'},
    {"\x82\xA0", "z", 1, 0x82 - 'z'}, // every lead byte after ASCII
    {"\xFF", "\x01", 1, 0xFF - 0x01}, // unsigned bytes
    {"\x82\x41", "\x82\x61", -1, 0},  // folding reaches into double-byte characters
    {"\x95\x5C", "\x95\x5C", 0, 0},
};

TEST(Comparison, WholeStrings) {
    for (const auto& c : kCompareCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.a)) + " vs " +
                     testing::PrintToString(std::string(c.b)));
        EXPECT_EQ(mbstrcmp(c.a, c.b), c.cmp);
        EXPECT_EQ(mbstricmp(c.a, c.b), c.icmp);
        const int n = mbstrncmp(c.a, c.b, 1000); // a count beyond both strings orders as mbstrcmp
        EXPECT_EQ((n > 0) - (n < 0), c.cmp);
    }
}

struct CountCase {
    const char* a;
    const char* b;
    int count;
    int ncmp, nicmp;
};

const CountCase kCountCases[] = {
    {"abc", "abd", 2, 0, 0},
    {"abc", "abd", 3, 'c' - 'd', 'c' - 'd'},
    {"abc", "xyz", 0, 0, 0},
    {"abc", "xyz", -5, 0, 0},
    {"ab", "ab", 10, 0, 0}, // stops at the terminators
    {"ab", "abc", 10, -'c', -'c'},
    {"AB", "ab", 2, 'A' - 'a', 0},
    {"\xFF", "a", 1, 0xFF - 'a', 0xFF - 'a'},
    {"\x82\x60", "\x82\x81", 2, 0x60 - 0x81, 0x60 - 0x81}, // full-width letters are not folded
};

TEST(Comparison, AtMostCountBytes) {
    for (const auto& c : kCountCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.a)) + " vs " +
                     testing::PrintToString(std::string(c.b)) + " count " + std::to_string(c.count));
        EXPECT_EQ(mbstrncmp(c.a, c.b, c.count), c.ncmp);
        EXPECT_EQ(mbstrnicmp(c.a, c.b, c.count), c.nicmp);
    }
}

} // namespace
