// Case conversion, white-space trimming and collapsing, reversal.
#include "tolva.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fn = char* (*)(char*);

std::string run_in_place(Fn fn, const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    EXPECT_EQ(fn(buffer.data()), buffer.data());
    return std::string(buffer.data());
}

struct CaseCase {
    std::string text, upper, lower;
};

const CaseCase kCaseCases[] = {
    {"abcXYZ09", "ABCXYZ09", "abcxyz09"},
    {"abc\x82\xA0", "ABC\x82\xA0", "abc\x82\xA0"},
    {"\x82\x61x", "\x82\x61X", "\x82\x61x"}, // a trail byte with the value of "a" stays
    {"\x82\x60X", "\x82\x60X", "\x82\x60x"}, // full-width A stays
    {"\x83\x5C"
     "ab",
     "\x83\x5C"
     "AB",
     "\x83\x5C"
     "ab"},                         // 0x5C trail byte
    {"\xB1z", "\xB1Z", "\xB1z"},    // half-width katakana
    {"ab\x82", "AB\x82", "ab\x82"}, // a lead byte before the terminator
    {"@[`{", "@[`{", "@[`{"},       // the bytes around the letter ranges
    {"", "", ""},
};

TEST(CaseConversion, LettersOutsideDoubleByteCharacters) {
    for (const auto& c : kCaseCases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(run_in_place(mbstrupr, c.text), c.upper);
        EXPECT_EQ(run_in_place(mbstrlwr, c.text), c.lower);
        EXPECT_EQ(run_in_place(mbstrconv, c.text), c.text);
    }
}

using Copy = char* (*)(char*, const char*);

// Runs a copying routine both into a separate buffer and over the source itself.
void expect_copy(Copy fn, const std::string& source, const std::string& expected) {
    SCOPED_TRACE(testing::PrintToString(source));
    std::vector<char> out(source.size() + 1, '#');
    EXPECT_EQ(fn(out.data(), source.c_str()), out.data());
    EXPECT_EQ(std::string(out.data()), expected);
    std::vector<char> same(source.begin(), source.end());
    same.push_back('\0');
    EXPECT_EQ(fn(same.data(), same.data()), same.data());
    EXPECT_EQ(std::string(same.data()), expected);
}

TEST(DeleteSpace, LeadingAsciiAndFullWidthSpaces) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x81\x40  x", "x"},
        {" \x81\x40 \x81\x40y z ", "y z "},
        {"\tx", "\tx"},             // only spaces go
        {"\x81\x41x", "\x81\x41x"}, // an ideographic comma is no space
        {"\x81 x", "\x81 x"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [source, expected] : cases)
        expect_copy(mbdelspace1, source, expected);
}

TEST(DeleteSpace, RunsOfWhiteSpaceKeepTheirFirstByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"a \t b", "a b"},
        {"a\t  b", "a\tb"},
        {"  x  ", " x "},
        {"a\r\n\r\nb", "a\rb"},
        {"\x81\x40\x81\x40", "\x81\x40\x81\x40"}, // a full-width space is no white space here
        {"\x0B\x0C", "\x0B"},
        {"\x08\x08", "\x08\x08"},
        {"", ""},
    };
    for (const auto& [source, expected] : cases)
        expect_copy(mbdelspace3, source, expected);
}

TEST(Reverse, BytesIncludingDoubleByteCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab", "ba"},
        {"abc", "cba"},
        {"\x82\xA0", "\xA0\x82"},
        {"a\x95\x5C", "\x5C\x95"
                      "a"},
        {"x", "x"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(run_in_place(mbstrrev, text), expected);
    }
}

} // namespace
