/*
 * Checks that DecodeBase64 tolerates line breaks, blanks, left-out or joined padding and stray
 * characters, and returns how many characters it skipped.
 */
#include "Base64.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::string in;
    std::string out;
    size_t nSkipped;
    const char* why;
};

TEST(DecodeBase64, ForgivingOfWhatMailDoesToIt) {
    const Case cases[] = {
        {"44GC44GE", "あい", 0, "plain"},
        {"44GC\r\n44GE\r\n", "あい", 0, "line breaks"},
        {" 4 4G C\t", "あ", 0, "blanks anywhere"},
        {"QUJD", "ABC", 0, "no padding needed"},
        {"QUI", "AB", 0, "padding left out"},
        {"QQ", "A", 0, "padding left out, one byte"},
        {"Q", "", 0, "a lone digit is no byte"},
        {"QQ==QUI=", "AAB", 0, "two padded pieces joined"},
        {"QU!JD*", "ABC", 2, "garbage skipped and counted"},
        {"", "", 0, "empty"},
    };
    for (const Case& c : cases) {
        // Starting from "x" shows that the decoded bytes are appended after what the output
        // already holds.
        std::string out = "x";
        EXPECT_EQ(DecodeBase64(c.in, out), c.nSkipped) << c.why;
        EXPECT_EQ(out, "x" + c.out) << c.why;
    }
}

} // namespace
