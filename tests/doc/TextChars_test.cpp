// Characters of a line in its list's encoding: boundaries that never split a double-byte character
// or a UTF-8 sequence, words by the library's kinds, letters folded for a search that ignores case.
#include "TextChars.h"

#include "TextReference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Code page 932 bytes of the characters used below.
const std::string kA = "\x82\xa0";      // あ
const std::string kKa = "\x82\xa9";     // か
const std::string kNa = "\x82\xc8";     // な
const std::string kKataA = "\x83\x41";  // ア, its trail byte is "A"
const std::string kKataKa = "\x83\x4a"; // カ
const std::string kKataRe = "\x83\x8c"; // レ
const std::string kLong = "\x81\x5b";   // ー, the prolonged sound mark
const std::string kKan = "\x8a\xbf";    // 漢
const std::string kJi = "\x8e\x9a";     // 字
const std::string kAa = "\x88\x9f";     // 亜, both bytes lead bytes
const std::string kHyo = "\x95\x5c";    // 表, its trail byte is a backslash
const std::string kComma = "\x81\x41";  // 、
const std::string kWideSpace = "\x81\x40";

// Probes every offset from 0 through text.size(), the end included, so each list of starts below
// also ends with the length; for "a" + kKataA + "A" the result is {0, 1, 3, 4}, with offset 2, the
// trail byte of ア, left out.
std::vector<size_t> Boundaries(TextEncoding encoding, const std::string& text) {
    std::vector<size_t> starts;
    for (size_t n = 0; n <= text.size(); ++n)
        if (IsCharBoundary(encoding, text, n)) starts.push_back(n);
    return starts;
}

// Each case is checked against both the code under test and the reference walk, so when one of
// them disagrees with the hand-listed starts the failure shows which one strayed.
TEST(TextChars, BoundariesOfCodePage932) {
    struct Case {
        std::string text;
        std::vector<size_t> starts;
        const char* why;
    } cases[] = {
        {"a" + kKataA + "A", {0, 1, 3, 4}, "a trail byte with the value of a letter is no character"},
        {kAa + kAa + kAa, {0, 2, 4, 6}, "runs of bytes that are all lead bytes pair from the start"},
        {"x" + kHyo + "\\", {0, 1, 3, 4}, "a trail byte with the value of a backslash"},
        {kA + "\x82", {0, 2, 3}, "a lead byte at the end stands alone"},
        {"\x82\x20" + kA, {0, 2, 4}, "a lead byte takes any byte after it along, as the library walks"},
        {"\r\n", {0, 1, 2}, "line ends are characters of their own"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Boundaries(TextEncoding::Cp932, c.text), c.starts) << c.why;
        EXPECT_EQ(reference::Cp932Boundaries(c.text), c.starts) << c.why;
    }
    // Five bytes: 亜 at 0, 亜 at 2, "A" at 4; since both bytes of 亜 are lead bytes, offsets 1 and 3
    // are trail bytes only when the text is walked from its start.
    const std::string text = kAa + kAa + "A";
    // Offset 3 is the trail byte of the second 亜, so the character holding it starts at 2.
    EXPECT_EQ(CharStart(TextEncoding::Cp932, text, 3), 2u);
    // From the trail byte at 1 the next start is the second 亜 at 2, not 3.
    EXPECT_EQ(NextCharBoundary(TextEncoding::Cp932, text, 1), 2u);
    EXPECT_EQ(PrevCharBoundary(TextEncoding::Cp932, text, 4), 2u);
    EXPECT_EQ(PrevCharBoundary(TextEncoding::Cp932, text, 3), 2u); // from inside a character
    // The "A" at offset 4 is a single-byte character.
    EXPECT_EQ(CharLength(TextEncoding::Cp932, text, 4), 1u);
}

// Every malformed or cut sequence splits into one-byte characters, so a walk never stalls and
// every byte still belongs to exactly one character.
TEST(TextChars, BoundariesOfUtf8) {
    struct Case {
        std::string text;
        std::vector<size_t> starts;
        const char* why;
    } cases[] = {
        {"a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", {0, 1, 3, 6, 10}, "one to four bytes"},
        {"\xe6\x97"
         "a",
         {0, 1, 2, 3},
         "a sequence cut short: each byte alone"},
        {"\xc0\x80\xed\xa0\x80", {0, 1, 2, 3, 4, 5}, "an overlong form and a surrogate are no characters"},
        {"\x80\x80\xc3\xa9", {0, 1, 2, 4}, "stray continuation bytes stand alone"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Boundaries(TextEncoding::Utf8, c.text), c.starts) << c.why;
        EXPECT_EQ(reference::Utf8Boundaries(c.text), c.starts) << c.why;
    }
}

// Random bytes, rich in lead bytes and UTF-8 starts, against the walk from the start of the line.
TEST(TextChars, BoundariesAgreeWithAWalkFromTheStart) {
    // A fixed seed makes every run draw the same texts, so the trial number streamed with a
    // failure finds the text again.
    std::mt19937 random(20240601);
    const unsigned char alphabet[] = {'a',  'A',  '\\', 0x20, 0x82, 0x88, 0x9f, 0xe0, 0xfc, 0xa0,
                                      0x40, 0x80, 0xbf, 0xc3, 0xe6, 0xed, 0xf0, 0xf4, 0x90, 0xa9};
    for (int nTrial = 0; nTrial < 2000; ++nTrial) {
        // Lengths run from 0 to 23, so the empty text is tried as well.
        std::string text(random() % 24, '\0');
        for (char& c : text)
            c = static_cast<char>(alphabet[random() % sizeof alphabet]);
        // ASSERT ends the test at the first disagreeing trial rather than reporting the same fault
        // many times.
        ASSERT_EQ(Boundaries(TextEncoding::Cp932, text), reference::Cp932Boundaries(text)) << nTrial;
        ASSERT_EQ(Boundaries(TextEncoding::Utf8, text), reference::Utf8Boundaries(text)) << nTrial;
        // WordAt is asked at every byte offset, trail bytes included, and must return a non-empty
        // span that holds n, stays inside the text and starts and ends on character boundaries.
        for (size_t n = 0; n < text.size(); ++n) {
            size_t nStart, nEnd;
            WordAt(TextEncoding::Cp932, text, n, &nStart, &nEnd);
            ASSERT_TRUE(nStart <= n && n < nEnd && nEnd <= text.size());
            ASSERT_TRUE(IsCharBoundary(TextEncoding::Cp932, text, nStart));
            ASSERT_TRUE(IsCharBoundary(TextEncoding::Cp932, text, nEnd));
        }
    }
}

// Each case names a byte offset n and the word expected around it; in "say don't stop", offset 6
// is the "n", and the word spans offsets 4 to 9; in kKan + kJi + kKa + kNa, offset 3 is the trail
// byte of 字, so the word is the first four bytes.
TEST(TextChars, WordsByKindAndTheEnglishWordRule) {
    struct Case {
        TextEncoding encoding;
        std::string text;
        size_t n;
        std::string word;
        const char* why;
    } cases[] = {
        {TextEncoding::Cp932, "say don't stop", 6, "don't", "an apostrophe between letters"},
        {TextEncoding::Cp932, "pi=3.14, ok", 5, "3.14", "a separator between digits"},
        {TextEncoding::Cp932, "1,000 yen", 0, "1,000", "a comma between digits"},
        {TextEncoding::Cp932, "user_id", 0, "user", "an underscore is punctuation to the library"},
        {TextEncoding::Cp932, kKan + kJi + kKa + kNa, 3, kKan + kJi, "kanji, not the hiragana after them"},
        {TextEncoding::Cp932, kKan + kJi + kKa + kNa, 5, kKa + kNa, "the hiragana after the kanji"},
        {TextEncoding::Cp932, "a" + kKataKa + kKataRe + kLong + "b", 5, kKataKa + kKataRe + kLong,
         "katakana with the prolonged sound mark"},
        {TextEncoding::Cp932, kA + kComma + kComma + kA, 2, kComma, "each punctuation mark alone"},
        {TextEncoding::Cp932, "a   b", 2, "   ", "white space runs together"},
        {TextEncoding::Cp932, "ab" + kKataA + "cd", 2, kKataA, "a trail byte with a letter's value"},
        {TextEncoding::Cp932, kAa + kAa + kAa + "x", 3, kAa + kAa + kAa,
         "kanji whose bytes are all lead bytes"},
        {TextEncoding::Cp932, "\xb1\xb2\xb3 x", 1, "\xb1\xb2\xb3", "half-width katakana"},
        {TextEncoding::Utf8, "caf\xc3\xa9 au lait", 2, "caf\xc3\xa9", "accented letters are letters"},
        {TextEncoding::Utf8, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xa7\xe3\x81\x99", 4,
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "kanji in UTF-8"},
        {TextEncoding::Utf8, "x\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 2, "\xf0\x9f\x98\x80", "a symbol alone"},
    };
    for (const Case& c : cases) {
        size_t nStart, nEnd;
        // The word comes back as a half-open byte range [nStart, nEnd), hence the length nEnd -
        // nStart below.
        WordAt(c.encoding, c.text, c.n, &nStart, &nEnd);
        EXPECT_EQ(c.text.substr(nStart, nEnd - nStart), c.word) << c.why;
    }
}

// The expectations show letters folding to upper case and every folded character keeping its byte
// count, so offsets in folded text match offsets in the original.
TEST(TextChars, FoldCaseKeepsLengthsAndTrailBytes) {
    struct Case {
        TextEncoding encoding;
        std::string text;
        std::string folded;
        const char* why;
    } cases[] = {
        {TextEncoding::Cp932, "abC" + kKataA, "ABC" + kKataA, "ASCII letters fold"},
        {TextEncoding::Cp932, "\x83\x61\x83\x83", "\x83\x61\x83\x83",
         "trail bytes with a letter's value do not"},
        {TextEncoding::Cp932, "\x82\x81\x82\x60", "\x82\x60\x82\x60", "full-width a folds to full-width A"},
        {TextEncoding::Cp932, "\x83\xbf\x84\x70\x84\x80", "\x83\x9f\x84\x40\x84\x4f", "Greek and Cyrillic"},
        {TextEncoding::Utf8, "\xc3\xa9x\xce\xb1\xcf\x82\xd0\xb0\xd1\x91\xef\xbd\x81",
         "\xc3\x89X\xce\x91\xce\xa3\xd0\x90\xd0\x81\xef\xbc\xa1", "Latin-1, Greek, Cyrillic, full-width"},
        {TextEncoding::Utf8, "\xc3\xb7\xe3\x81\x82\xff", "\xc3\xb7\xe3\x81\x82\xff", "the rest stays"},
    };
    for (const Case& c : cases) {
        // The output is sized to the input because FoldCase writes through a raw pointer and never
        // changes the length.
        std::string out(c.text.size(), '\0');
        FoldCase(c.encoding, c.text, out.data());
        EXPECT_EQ(out, c.folded) << c.why;
    }
    // Whether a text holds letters that fold: a search for one without any needs no folding.
    EXPECT_TRUE(HasCase(TextEncoding::Cp932, "\x82\xa0x"));
    EXPECT_TRUE(HasCase(TextEncoding::Cp932, "\x82\x60"));    // full-width A
    EXPECT_FALSE(HasCase(TextEncoding::Cp932, kKataA + kAa)); // a trail byte with a letter's value
    EXPECT_FALSE(HasCase(TextEncoding::Cp932, "123 !"));
    EXPECT_TRUE(HasCase(TextEncoding::Utf8, "\xd0\x90")); // Cyrillic A
    // Hiragana, a space and a digit have no case.
    EXPECT_FALSE(HasCase(TextEncoding::Utf8, "\xe3\x81\x82 1"));
}

} // namespace
