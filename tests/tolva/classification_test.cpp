// The library frame: identification, the double-byte walk and the character kinds.
#include "tolva.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Identification, TypeVersionAndLanguage) {
    EXPECT_EQ(ZoExType(), 0);
    EXPECT_EQ(GetExDllVersion(), 6);
    char buffer[4] = "xyz";
    EXPECT_EQ(GetLanguage(buffer), buffer);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'y'); // one zero byte, nothing more
}

struct WalkCase {
    const char* text;
    int offset;
    int nth_kanji;  // 0: a double-byte character starts here
    int nth_kanji2; // 0: the trail byte of a double-byte character
};

const WalkCase kWalkCases[] = {
    {"\x82\xA0"
     "A",
     0, 0, 1},
    {"\x82\xA0"
     "A",
     1, 1, 0},
    {"\x82\xA0"
     "A",
     2, 1, 1},
    {"\x82\xA0"
     "A",
     3, 1, 1}, // the terminator
    {"\x82\xA0"
     "A",
     40, 1, 1}, // past the end: never read
    {"\x82\xA0"
     "A",
     -1, 1, 1},
    {"ABC", 0, 1, 1},
    {"ABC", 1, 1, 1},
    {"ABC", 2, 1, 1},
    {"A\x82\xA0", 1, 0, 1},        // the walk, not the byte value, decides
    {"\x82", 0, 0, 1},             // a lead byte before the terminator still starts a character
    {"\x82", 1, 1, 1},             // ... but has no trail byte
    {"\x82\x20", 1, 1, 1},         // a space is no trail byte
    {"\x95\x5C\x95\x5C", 1, 1, 0}, // 0x5C as a trail byte
    {"\x95\x5C\x95\x5C", 2, 0, 1},
    {"\x82\x82\xA0", 1, 1, 0}, // a lead-byte value in trail position is a trail byte
    {"\x82\x82\xA0", 2, 1, 1}, // and the byte after it stands alone
    {"\xA0\x82\xA0", 1, 0, 1},
};

TEST(Classification, WalkFindsCharacterStartsAndTrailBytes) {
    for (const auto& c : kWalkCases) {
        SCOPED_TRACE(testing::Message()
                     << "offset " << c.offset << " of " << testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(is_nth_kanji(c.offset, c.text), c.nth_kanji);
        EXPECT_EQ(is_nth_kanji2(c.offset, c.text), c.nth_kanji2);
    }
}

struct KindCase {
    const char* text;
    int offset;
    int kind;
};

const KindCase kKindCases[] = {
    {"a", 0, 0},         {"Z9", 1, 0},
    {",", 0, 1},         {"~", 0, 1},
    {"\xA1", 0, 1}, // half-width katakana punctuation
    {"\xA5", 0, 1},      {"\xA6", 0, 2},
    {"\xB1", 0, 2},      {"\xDF", 0, 2},
    {"\x83\x41", 0, 3},                              // katakana, at both of its bytes
    {"\x83\x41", 1, 3},  {"\x81\x5B", 0, 3},         // prolonged sound mark
    {"\x83\x96", 0, 3},  {"\x83\x7F", 0, 10},        // the gap in the katakana range is no character
    {"\x83\x97", 0, 7},  {"\x82\xA0", 0, 4},         // hiragana
    {"\x82\xF1", 1, 4},  {"\x8A\xBF", 0, 5},         // kanji
    {"x\x8A\xBF", 2, 5}, {"\x88\x9F\x88\x9F", 3, 5}, // the second kanji's trail byte
    {"\x88\x9E", 0, 7},                              // just below the first level
    {"\x98\x72", 0, 5},  {"\x98\x73", 0, 10},        // between the levels
    {"\x98\x9F", 0, 5},  {"\xEA\x9E", 0, 5},
    {"\xEA\x9F", 0, 10},                     // above them
    {"\x82\x60", 0, 6},                      // full-width capital
    {"\x82\x94", 0, 6},                      // full-width t
    {"\x82\x95", 0, 7},                      // full-width u to z fall under other symbols
    {"\x82\x9A", 0, 7},  {"\x81\xA8", 0, 7}, // arrow
    {" ", 0, 9},         {"\t", 0, 9},
    {"\x80", 0, 9},      {"\xA0", 0, 9},
    {"\xFD", 0, 9},      {"ab", 2, 9}, // the terminator
    {"\x82\x20", 0, 10},               // a lead byte without a trail byte forms an invalid code
    {"\x82\x20", 1, 9},                // and the space after it stands alone
    {"\x82", 0, 10},                   // a lead byte before the terminator
    {"", 0, 11},         {"ab", 3, 9}, // outside the string
    {"ab", 1000, 9},     {"ab", -1, 9},
};

TEST(Classification, KindOfTheCharacterAtAnOffset) {
    for (const auto& c : kKindCases) {
        SCOPED_TRACE(testing::Message()
                     << "offset " << c.offset << " of " << testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(velk_nthctype(c.offset, c.text), c.kind);
    }
}

} // namespace
