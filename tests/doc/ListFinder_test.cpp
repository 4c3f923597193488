// Finding a pattern in a list of lines: forwards and backwards from a place, round the end of the
// list once, nothing when it is nowhere, and a 64 MiB list searched with the windows kept painting.
#include "ListFinder.h"

#include "PumpMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void Fill(CExStringList& list, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        list.AddTail(CString(line));
}

struct Place {
    int nLine;
    size_t nOffset;
    bool bWrapped;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << place.nLine << ":" << place.nOffset << (place.bWrapped ? " wrapped" : "");
}

// A match's place, checked against its position; {-1, 0, false} when there is none.
Place Next(const CExStringList& list, const CTextPattern& pattern, int nLine, size_t nFrom) {
    CListMatch match;
    if (!CListFinder(list, pattern).FindNext(list.FindIndex(nLine), nLine, nFrom, &match))
        return {-1, 0, false};
    EXPECT_EQ(match.pos, list.FindIndex(match.nLine));
    EXPECT_EQ(match.nLength, pattern.Length());
    return {match.nLine, match.nOffset, match.bWrapped};
}

Place Previous(const CExStringList& list, const CTextPattern& pattern, int nLine, size_t nBefore) {
    CListMatch match;
    if (!CListFinder(list, pattern).FindPrevious(list.FindIndex(nLine), nLine, nBefore, &match))
        return {-1, 0, false};
    EXPECT_EQ(match.pos, list.FindIndex(match.nLine));
    return {match.nLine, match.nOffset, match.bWrapped};
}

TEST(ListFinder, ForwardsAndBackwardsRoundTheList) {
    CExStringList list;
    Fill(list, {"cat and dog\r\n", "no pets\r\n", "dog\r\n", "last dog"});
    const CTextPattern dog(TextEncoding::Cp932, "dog", true);
    struct Case {
        bool bForward;
        int nLine;
        size_t nOffset;
        Place expected;
        const char* why;
    } cases[] = {
        {true, 0, 0, {0, 8, false}, "in the start line"},
        {true, 0, 9, {2, 0, false}, "past the start line's match"},
        {true, 3, 6, {0, 8, true}, "round the end to the head"},
        {true, 1, 0, {2, 0, false}, "a line without it is passed over"},
        {false, 3, 5, {2, 0, false}, "backwards from before the last match"},
        {false, 3, 6, {3, 5, false}, "a match that starts before the place"},
        {false, 0, 8, {3, 5, true}, "round the head to the tail"},
    };
    for (const Case& c : cases) {
        const Place found =
            c.bForward ? Next(list, dog, c.nLine, c.nOffset) : Previous(list, dog, c.nLine, c.nOffset);
        EXPECT_EQ(found, c.expected) << c.why;
    }
}

TEST(ListFinder, TheStartLineIsSearchedOnceWhole) {
    CExStringList list;
    Fill(list, {"x\r\n", "dog cat\r\n", "y"});
    const CTextPattern dog(TextEncoding::Cp932, "dog", true);
    // From after the only match, round the list back to it; before it, backwards round the tail.
    EXPECT_EQ(Next(list, dog, 1, 1), (Place{1, 0, true}));
    EXPECT_EQ(Previous(list, dog, 1, 0), (Place{1, 0, true}));
    const CTextPattern cow(TextEncoding::Cp932, "cow", true);
    EXPECT_EQ(Next(list, cow, 1, 4), (Place{-1, 0, false}));
    EXPECT_EQ(Previous(list, cow, 1, 4), (Place{-1, 0, false}));
    CExStringList empty;
    EXPECT_EQ(Next(empty, dog, 0, 0), (Place{-1, 0, false}));
}

TEST(ListFinder, AfterTheLastLineMeansTheWholeList) {
    CExStringList list;
    Fill(list, {"dog\r\n", "dog"});
    const CTextPattern dog(TextEncoding::Cp932, "dog", true);
    CListMatch match;
    ASSERT_TRUE(CListFinder(list, dog).FindNext(nullptr, 2, 0, &match));
    EXPECT_EQ(match.nLine, 0);
    EXPECT_TRUE(match.bWrapped);
    ASSERT_TRUE(CListFinder(list, dog).FindPrevious(nullptr, 2, 0, &match));
    EXPECT_EQ(match.nLine, 1);
    EXPECT_FALSE(match.bWrapped);
}

TEST(ListFinder, EncodingsAndCase) {
    CExStringList sjis;
    Fill(sjis, {"\x83\x41\x83\x41\r\n", "ABC \x82\x60\r\n"}); // アア, ABC Ａ
    EXPECT_EQ(Next(sjis, CTextPattern(TextEncoding::Cp932, "A", true), 0, 0), (Place{1, 0, false}));
    EXPECT_EQ(Next(sjis, CTextPattern(TextEncoding::Cp932, "\x82\x81", false), 0, 0), (Place{1, 4, false}));
    EXPECT_EQ(Next(sjis, CTextPattern(TextEncoding::Cp932, "abc", true), 0, 0), (Place{-1, 0, false}));
    CExStringList utf8;
    Fill(utf8, {"\xe3\x81\x82\xe3\x81\x82\r\n", "\xf0\x9f\x98\x80 caf\xc3\x89"}); // ああ, 😀 cafÉ
    EXPECT_EQ(Next(utf8, CTextPattern(TextEncoding::Utf8, "caf\xc3\xa9", false), 0, 0), (Place{1, 5, false}));
    EXPECT_EQ(Next(utf8, CTextPattern(TextEncoding::Utf8, "\x81\x82", true), 0, 0), (Place{-1, 0, false}));
}

int g_nPumps = 0;
void CountPump() {
    ++g_nPumps;
}

// A list as large as a big mail archive pasted: the match near its end is found, and waiting
// events get their chances along the way.
TEST(ListFinder, SixtyFourMebibyteList) {
    CExStringList list;
    CExStringBatch batch;
    const std::string line = "> \x82\xa0\x82\xa2 quoted text of a long mail archive, line after line\r\n";
    const size_t nLines = (size_t(64) << 20) / line.size();
    batch.Reserve(nLines, nLines * line.size());
    for (size_t i = 0; i < nLines; ++i)
        batch.Add(i == nLines - 3 ? "the needle \x8c\xea\r\n" : line);
    list.AddTail(batch);
    const CTextPattern needle(TextEncoding::Cp932, "needle \x8c\xea", true);

    const PumpFunction previous = SetMessagePump(CountPump);
    g_nPumps = 0;
    CListMatch match;
    ASSERT_TRUE(CListFinder(list, needle).FindNext(list.GetHeadPosition(), 0, 0, &match));
    EXPECT_EQ(match.nLine, static_cast<int>(nLines) - 3);
    EXPECT_EQ(match.nOffset, 4u);
    EXPECT_GE(g_nPumps, static_cast<int>(nLines) / CListFinder::kLinesPerPump - 1);
    // Backwards from the head it goes round to the tail and meets the same line.
    ASSERT_TRUE(CListFinder(list, needle).FindPrevious(list.GetHeadPosition(), 0, 0, &match));
    EXPECT_EQ(match.nLine, static_cast<int>(nLines) - 3);
    EXPECT_TRUE(match.bWrapped);
    SetMessagePump(previous);
}

} // namespace
