// Tables of byte conversions for the converters' tests: each case names itself and gives the input
// and the exact bytes it becomes.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

struct ConversionCase {
    const char* name;
    std::string in;
    std::string out;
};

// Checks every case of the table against convert (input bytes in, output bytes out); the label
// tells apart the converters run on one table.
template <typename Convert>
void ExpectConversions(std::span<const ConversionCase> cases, Convert convert, const char* pszLabel = "") {
    for (const ConversionCase& c : cases)
        EXPECT_EQ(convert(c.in), c.out) << c.name << pszLabel;
}

// n copies of s, one after the other.
inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    while (n-- > 0)
        out += s;
    return out;
}
