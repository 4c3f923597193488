// The validated restoration of lost ESC bytes: valid JIS runs get their ESC bytes back, ordinary
// text that only looks like an escape sequence is never touched.
#include "RestoreLostEsc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RestoreCase {
    const char* why;
    EscRepair repair;
    const char* in;
    const char* out; // nullptr: left as it is
};

const RestoreCase kCases[] = {
    {"a run closed by (B", EscRepair::Lost, "$B$3$s(B", "\x1b$B$3$s\x1b(B"},
    {"a run closed by (J, text after it", EscRepair::Lost, "$@0!(Jx", "\x1b$@0!\x1b(Jx"},
    {"a run left open at the line end", EscRepair::Lost, "> $B$3$s\r\nabc", "> \x1b$B$3$s\r\nabc"},
    {"at the very start and on a quoted line", EscRepair::Lost, "$B$3(B\r\n> $B$s(B\r\n",
     "\x1b$B$3\x1b(B\r\n> \x1b$B$s\x1b(B\r\n"},
    {"half-width katakana", EscRepair::Lost, "(I:]FAJ(B", "\x1b(I:]FAJ\x1b(B"},
    {"ESC shown as ?", EscRepair::QuestionMark, "a?$B$3$s?(Bb", "a\x1b$B$3$s\x1b(Bb"},
    {"ESC shown as ^[", EscRepair::Caret, "^[$B$3$s^[(B", "\x1b$B$3$s\x1b(B"},
    {"JIS X 0212 inside a run", EscRepair::Caret, "^[$BqV^[$(DiQ^[(B", "\x1b$BqV\x1b$(DiQ\x1b(B"},
    {"$Book: odd bytes before the line end", EscRepair::Lost, "$Book", nullptr},
    {"US$B and (B) in prose", EscRepair::Lost, "US$B 5 (B)", nullptr},
    {"a space inside the run", EscRepair::Lost, "$B12 3(B", nullptr},
    {"an unassigned code (row 9)", EscRepair::Lost, "$B)!(B", nullptr},
    {"a kanji-in with nothing after it", EscRepair::Lost, "$B(B", nullptr},
    {"(I in prose", EscRepair::Lost, "(I think) so", nullptr},
    {"a real ESC already there", EscRepair::Lost, "\x1b$B$3$s\x1b(B", nullptr},
    {"? marker missing", EscRepair::QuestionMark, "$B$3$s(B", nullptr},
};

TEST(RestoreLostEsc, RestoresValidRunsOnly) {
    for (const RestoreCase& c : kCases) {
        SCOPED_TRACE(c.why);
        std::string out;
        const size_t n = RestoreLostEsc(c.in, c.repair, out);
        EXPECT_EQ(out, c.out ? c.out : c.in);
        EXPECT_EQ(n > 0, c.out != nullptr);
    }
}

TEST(RestoreLostEsc, KnowsTheAssignedCodes) {
    EXPECT_TRUE(IsAssignedJisCode(0x2422));  // あ
    EXPECT_TRUE(IsAssignedJisCode(0x2D21));  // ①, a row code page 932 adds
    EXPECT_FALSE(IsAssignedJisCode(0x2921)); // row 9 is empty
    EXPECT_FALSE(IsAssignedJisCode(0x2842)); // "(B": past the last box-drawing character
    EXPECT_FALSE(IsAssignedJisCode(0x7F21));
}

} // namespace
