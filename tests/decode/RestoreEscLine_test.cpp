/*
 * Tests RestoreEscLine, which edits a line in place to put an ESC byte before each "$B" and "(B"
 * pair. It also tests RestoreEscLength, which gives the length the line will have afterwards. A
 * restored line is then passed to jis2sjis from tolva.h to check that it converts.
 */
#include "RestoreEscLine.h"
#include "tolva.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The line is taken by value, so each case's input stays as written for the length check.
std::string Restore(std::string line) {
    RestoreEscLine(line);
    return line;
}

TEST(RestoreEscLine, PutsEscBeforeEveryDollarBAndParenB) {
    // Insertion is purely textual: "US$B" gets an ESC, an ESC already present gets a second, and
    // in "$$B" only the final pair counts. Each match adds exactly one byte.
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"a kanji run", "$B\x24\x22(B", "\x1b$B\x24\x22\x1b(B"},
        {"other sequences are left alone", "$@\x30\x21(J", "$@\x30\x21(J"},
        {"plain text gets one too", "US$B", "US\x1b$B"},
        {"an ESC already there gets a second", "\x1b$B", "\x1b\x1b$B"},
        {"'$' before the pair", "$$B", "$\x1b$B"},
        {"'$' before '(B'", "$(B", "$\x1b(B"},
        {"pair at the very start and end", "(Bx$B", "\x1b(Bx\x1b$B"},
        {"a lone B or $", "B$", "B$"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Restore(c.in), c.out) << c.name;
        // The predicted length must equal the restored length for every case, the empty line
        // included.
        EXPECT_EQ(RestoreEscLength(c.in), c.out.size()) << c.name;
    }
}

TEST(RestoreEscLine, RestoredLineConvertsToShiftJis) {
    std::string line = Restore("$B\x24\x22(B\r\n");
    // jis2sjis rewrites the buffer in place, while line.size() still counts all 10 restored bytes.
    // EXPECT_STREQ stops at the first zero byte, so only the converted text is compared.
    jis2sjis(line.data());
    EXPECT_STREQ(line.c_str(), "\x82\xA0\r\n");
}

TEST(RestoreEscLine, GrowsWithoutLimit) {
    std::string line;
    // 10000 copies of 6 bytes make 60000 bytes, each copy with two pairs, so 20000 ESCs are added.
    // A restored copy is 8 bytes, so the first 16 bytes are two copies and the last 8 are one.
    for (int i = 0; i < 10000; ++i)
        line += "$B!!(B";
    const std::string restored = Restore(line);
    ASSERT_EQ(restored.size(), line.size() + 20000);
    EXPECT_EQ(restored.substr(0, 16), "\x1b$B!!\x1b(B\x1b$B!!\x1b(B");
    EXPECT_EQ(restored.substr(restored.size() - 8), "\x1b$B!!\x1b(B");
}

} // namespace
