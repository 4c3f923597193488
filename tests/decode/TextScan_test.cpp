#include "TextScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

CTextExtent Reference(const std::string& text) {
    const size_t nLength = std::min(text.find('\0'), text.size());
    return {nLength, size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(nLength), '\n'))};
}

void ExpectScan(const std::string& text, const char* name) {
    const CTextExtent want = Reference(text);
    // A copy of its own, so that reading past the end shows under the address sanitizer.
    const std::unique_ptr<char[]> exact(new char[text.size() + 1]);
    std::copy(text.begin(), text.end(), exact.get());
    const CTextExtent got = ScanText(exact.get(), text.size());
    EXPECT_EQ(got.nLength, want.nLength) << name;
    EXPECT_EQ(got.nLineFeeds, want.nLineFeeds) << name;
}

TEST(ScanText, EndsAtTheFirstZeroAndCountsLineFeedsBeforeIt) {
    const std::string lines(5000, '\n'); // more LFs than a lane of the counter holds in one round
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"shorter than a vector", "a\nb\r\n"},
        {"zero first", std::string("\0a\n", 3)},
        {"zero in the bytewise tail", std::string(16, 'x') + std::string("\n\0\n", 3)},
        {"zero in the first vector", std::string("ab\n\0", 4) + std::string(40, '\n')},
        {"only line feeds, several rounds", lines},
        {"zero after several rounds", lines + std::string(1, '\0') + lines},
        {"zero as the last byte of a round", std::string(255 * 16 - 1, '\n') + std::string(1, '\0') + "\n"},
        {"high bytes are not line feeds", std::string(100, '\x8A') + "\n"},
    };
    for (const auto& c : cases)
        ExpectScan(c.text, c.name);
}

TEST(ScanText, AgreesWithTheBytewiseCountOnRandomText) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        std::string text(random() % 10000, 'a');
        // Mostly line feeds and text; now and then a zero byte.
        for (char& c : text) {
            const unsigned r = random() % 1000;
            c = r < 300 ? '\n' : r == 0 ? '\0' : char(0x20 + r % 200);
        }
        ExpectScan(text, "random");
    }
}

} // namespace
