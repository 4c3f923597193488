// Finding a prepared pattern in a line's bytes: matches only at character boundaries, with or
// without case, first from a place or last before it.
#include "TextPattern.h"

#include "TextReference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t npos = CTextPattern::npos;

// Restarts one byte after each hit instead of after the whole match, so overlapping matches are
// all found: "aa" in "aaa" gives {0, 1}; the loop ends when FindIn returns npos.
std::vector<size_t> AllMatches(const CTextPattern& pattern, const std::string& line) {
    std::vector<size_t> found;
    for (size_t i = pattern.FindIn(line, 0); i != npos; i = pattern.FindIn(line, i + 1))
        found.push_back(i);
    return found;
}

TEST(TextPattern, MatchesStartAtCharacterBoundariesOnly) {
    struct Case {
        TextEncoding encoding;
        std::string line, pattern;
        bool bMatchCase;
        std::vector<size_t> matches;
        const char* why;
    } cases[] = {
        {TextEncoding::Cp932,
         "\x83\x41"
         "A",
         "A",
         true,
         {2},
         "the trail byte of ア is no A"},
        {TextEncoding::Cp932, "\x95\x5c\\", "\\", true, {2}, "nor the trail byte of 表 a backslash"},
        {TextEncoding::Cp932, "\x88\x9f\x88\x9f", "\x9f\x88", true, {}, "across two characters"},
        {TextEncoding::Cp932,
         "x\x88\x9f\x88\x9f",
         "\x88\x9f",
         true,
         {1, 3},
         "lead-byte runs pair from the start"},
        {TextEncoding::Cp932, "Hello hELLO", "hello", false, {0, 6}, "case ignored"},
        {TextEncoding::Cp932, "Hello hELLO", "hello", true, {}, "case kept"},
        {TextEncoding::Cp932, "\x83\x61\x83\x41", "\x83\x41", false, {2}, "trail bytes never fold"},
        {TextEncoding::Cp932, "\x82\x81\x82\x60", "\x82\x60", false, {0, 2}, "full-width letters fold"},
        {TextEncoding::Cp932, "aaa", "aa", true, {0, 1}, "overlapping matches"},
        {TextEncoding::Cp932, "abc", "", true, {}, "an empty pattern matches nothing"},
        {TextEncoding::Utf8, "\xce\x91\xce\xb1 a", "\xce\xb1", false, {0, 2}, "Greek letters fold in UTF-8"},
        {TextEncoding::Utf8, "\xe3\x81\x82\xe3\x81\x82", "\x81\x82", true, {}, "inside a sequence"},
    };
    for (const Case& c : cases) {
        // The pattern is prepared once from its encoding, bytes and case flag, and the same object
        // serves every search in the line.
        const CTextPattern pattern(c.encoding, c.pattern, c.bMatchCase);
        EXPECT_EQ(AllMatches(pattern, c.line), c.matches) << c.why;
    }
}

TEST(TextPattern, FirstFromAPlaceAndLastBeforeIt) {
    const CTextPattern pattern(TextEncoding::Cp932, "ab", true);
    const std::string line = "ab ab ab";
    // "ab ab ab" matches at 0, 3 and 6; searching from 1 skips the match at 0.
    EXPECT_EQ(pattern.FindIn(line, 1), 3u);
    // No match starts at or after 7.
    EXPECT_EQ(pattern.FindIn(line, 7), npos);
    EXPECT_EQ(pattern.FindLastIn(line, 6), 3u); // the match at 6 starts at the limit
    EXPECT_EQ(pattern.FindLastIn(line, 7), 6u); // it may reach past the limit
    // npos as the limit means the whole line.
    EXPECT_EQ(pattern.FindLastIn(line, npos), 6u);
    // No match can start before offset 0.
    EXPECT_EQ(pattern.FindLastIn(line, 0), npos);
    // A pattern longer than the line never matches.
    EXPECT_EQ(pattern.FindIn("a", 0), npos);
}

// Random lines and patterns against every character start compared byte for byte.
TEST(TextPattern, AgreesWithACharacterWalk) {
    // A fixed seed lets the trial number streamed with a failure bring the same line back.
    std::mt19937 random(7);
    const unsigned char alphabet[] = {'a',  'A',  'b',  0x82, 0x83, 0x88, 0x9f,
                                      0x41, 0x61, 0xe3, 0x81, 0xc3, 0xa9};
    for (int nTrial = 0; nTrial < 3000; ++nTrial) {
        std::string line(random() % 40, '\0');
        for (char& c : line)
            c = static_cast<char>(alphabet[random() % sizeof alphabet]);
        // The needle is cut from the line itself, so most trials have at least one match; substr
        // clips it at the line's end, and for an empty line the needle is empty too.
        const size_t nStart = line.empty() ? 0 : random() % line.size();
        const std::string needle = line.substr(nStart, 1 + random() % 4);
        for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8}) {
            // The allowed starts come from the reference walk, not from the code under test.
            const auto starts = encoding == TextEncoding::Cp932 ? reference::Cp932Boundaries(line)
                                                                : reference::Utf8Boundaries(line);
            for (bool bMatchCase : {true, false}) {
                // Ignoring case is comparing both folded.
                std::string foldedLine = line, foldedNeedle = needle;
                if (!bMatchCase) {
                    FoldCase(encoding, line, foldedLine.data());
                    FoldCase(encoding, needle, foldedNeedle.data());
                }
                const CTextPattern pattern(encoding, needle, bMatchCase);
                // Comparing folded copies at the original starts works only because folding keeps
                // byte lengths, so each offset in the folded line is the same character's offset
                // in the line.
                ASSERT_EQ(AllMatches(pattern, line), reference::Matches(foldedLine, foldedNeedle, starts))
                    << nTrial << " " << static_cast<int>(encoding) << " " << bMatchCase;
            }
        }
    }
}

} // namespace
