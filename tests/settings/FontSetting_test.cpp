// CFontSetting on real profiles: the stored text, the scanning rules, the empty font text, the
// face-name cut and the overloads that name their own INI file.
#include "ProfileFixture.h"

#include "FontSetting.h"
#include "Profile.h"

#include <cstring>
#include <string>

namespace {

// Every byte of the font is set to one fill byte, so any field a load leaves untouched shows that
// fill. The last face byte is then zeroed so lfFaceName still ends as a string.
LOGFONT Filled(BYTE fill) {
    LOGFONT lf;
    std::memset(&lf, fill, sizeof lf);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return lf;
}

// Compares raw bytes, including the face bytes after its terminator. A font loaded over
// Filled(0xAA) can only match a value-initialised Sample if the load clears those bytes.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Values at the edges of each field: negative height and escapement, the largest LONG as
// orientation, 255 in a byte field, and a face of multi-byte characters. They show whether each
// field survives the stored text unchanged.
LOGFONT Sample() {
    LOGFONT lf{};
    lf.lfHeight = -20;
    lf.lfWidth = 7;
    lf.lfEscapement = -900;
    lf.lfOrientation = 2147483647;
    lf.lfWeight = 700;
    lf.lfItalic = 255;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = 128;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 49;
    std::strcpy(lf.lfFaceName, "IPAゴシック");
    return lf;
}

} // namespace

// The stored text holds the fourteen numbers in field order, then the extra value (-7 here), then
// two zeros. The face goes under the same key with "Face" added.
TEST_F(ProfileTest, FontRoundTripsThroughTheStoredText) {
    CFontSetting setting;
    const LOGFONT lf = Sample();
    const LONG lExtra = -7;
    ASSERT_TRUE(setting.Save("Font", "Display", &lf, &lExtra));
    EXPECT_EQ(ReadProfile(), "[Font]\n"
                             "DisplayFont=-20 7 -900 2147483647 700 255 1 0 128 3 2 1 49 -7 0 0\n"
                             "DisplayFontFace=IPAゴシック\n");
    LOGFONT back = Filled(0xAA);
    LONG lBack = 99;
    EXPECT_TRUE(setting.Load("Font", "Display", &back, &lBack));
    EXPECT_TRUE(SameFont(back, lf));
    EXPECT_EQ(lBack, lExtra);
}

// With no profile, Load still returns TRUE and writes the defaults over every field. The extra 5
// becomes 0, as the fourteenth formatted number shows.
TEST_F(ProfileTest, FontDefaultsWithNoProfile) {
    LOGFONT lf = Filled(0xAA);
    LONG lExtra = 5;
    EXPECT_TRUE(CFontSetting().Load("Font", "Display", &lf, &lExtra));
    EXPECT_EQ(CFontSetting::FormatFontText(&lf, lExtra), "-13 0 0 0 400 0 0 0 128 1 2 1 1 0 0 0");
    EXPECT_STREQ(lf.lfFaceName, "FixedSys");
    EXPECT_EQ(lf.lfFaceName[LF_FACESIZE - 1], '\0');
}

// ScanFontText returns how many numbers it took and stops at the first text that is not a number.
// Each row starts from a font scanned from "1 2 ... 14", so unreached fields show those numbers.
// For example, "1 2 x 3" takes 2 and leaves 3 to 14. In the byte row, 300 keeps 300 − 256 = 44,
// and -1 becomes 255.
TEST(FontSetting, ScanFontText) {
    const char* sixteen = "-13 0 0 0 400 0 0 0 128 1 2 1 1 5 0 0";
    struct Row {
        const char* text;
        int count;
        const char* expected; // the font as formatted afterwards, from a start of "1 2 3 ... 13 14"
    } rows[] = {
        {sixteen, 14, "-13 0 0 0 400 0 0 0 128 1 2 1 1 5 0 0"},
        {"-13 0 0 0 400 0 0 0 128 1 2 1 1 5", 14, "-13 0 0 0 400 0 0 0 128 1 2 1 1 5 0 0"},
        {"-13 0 0 0 400 0 0 0 128 1 2 1 1 5 0 0 77 88 junk", 14, "-13 0 0 0 400 0 0 0 128 1 2 1 1 5 0 0"},
        {"  \t-13\t+0 0 0 400\n0 0 0 128 1 2 1 1 +5", 14, "-13 0 0 0 400 0 0 0 128 1 2 1 1 5 0 0"},
        // Byte fields keep the low 8 bits.
        {"0 0 0 0 0 300 -128 256 -1 0 0 0 0 0", 14, "0 0 0 0 0 44 128 0 255 0 0 0 0 0 0 0"},
        // Numbers wrap to 32 bits.
        {"4294967296 -2147483649 0 0 0 0 0 0 0 0 0 0 0 4294967295", 14,
         "0 2147483647 0 0 0 0 0 0 0 0 0 0 0 -1 0 0"},
        // Fewer numbers: the fields whose numbers are missing keep their values.
        {"-20 8", 2, "-20 8 3 4 5 6 7 8 9 10 11 12 13 14 0 0"},
        {"-20 8 9 10 11 99", 6, "-20 8 9 10 11 99 7 8 9 10 11 12 13 14 0 0"},
        {"1 2 x 3", 2, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 0"},
        {"1,2", 1, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 0"},
        {"- 5", 0, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 0"},
        {"", 0, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 0"},
    };
    for (const Row& row : rows) {
        LOGFONT lf{};
        LONG lExtra = 0;
        // Rescanned for every row so that no row inherits the previous row's fields.
        ASSERT_EQ(CFontSetting::ScanFontText("1 2 3 4 5 6 7 8 9 10 11 12 13 14", &lf, &lExtra), 14);
        EXPECT_EQ(CFontSetting::ScanFontText(row.text, &lf, &lExtra), row.count) << row.text;
        EXPECT_EQ(CFontSetting::FormatFontText(&lf, lExtra), row.expected) << row.text;
    }
}

// An empty font text makes Load return FALSE and leaves both the font and the extra value as they
// were, even though a face is stored.
TEST_F(ProfileTest, EmptyFontTextChangesNothing) {
    WriteProfile("[Font]\nDisplayFont=\nDisplayFontFace=IPAゴシック\n");
    LOGFONT lf = Sample();
    const LOGFONT before = lf;
    LONG lExtra = 3;
    EXPECT_FALSE(CFontSetting().Load("Font", "Display", &lf, &lExtra));
    EXPECT_TRUE(SameFont(lf, before));
    EXPECT_EQ(lExtra, 3);

    // Fourteen numbers and a face read as the sixteen-number form would.
    WriteProfile("[font]\ndisplayfont=-16 0 0 0 700 1 0 0 128 1 2 1 1 0\ndisplayfontface=IPAゴシック\n");
    // The section and key names match regardless of case ("[font]", "displayfont").
    EXPECT_TRUE(CFontSetting().Load("Font", "Display", &lf, &lExtra));
    EXPECT_EQ(CFontSetting::FormatFontText(&lf, lExtra), "-16 0 0 0 700 1 0 0 128 1 2 1 1 0 0 0");
    EXPECT_STREQ(lf.lfFaceName, "IPAゴシック");
}

// SetFaceName keeps at most 31 bytes and backs up to the start of a UTF-8 character. With 28 'a' +
// "あい", あ ends at byte 31 and is kept, while い is dropped. A text of only continuation bytes keeps
// nothing.
TEST(FontSetting, FaceNameIsCutAtACharacterBoundary) {
    const std::string a30(30, 'a');
    struct Row {
        std::string face;
        std::string expected;
    } rows[] = {
        {std::string(31, 'b'), std::string(31, 'b')},
        {std::string(40, 'b'), std::string(31, 'b')},
        {a30 + "あ", a30}, // a three-byte character would end at byte 33
        {std::string(28, 'a') + "あい", std::string(28, 'a') + "あ"},
        {"\x80\x80\x80" + std::string(40, '\x80'), ""}, // not UTF-8 at all: nothing to keep whole
        {"", ""},
    };
    for (const Row& row : rows) {
        LOGFONT lf = Filled(0xAA);
        CFontSetting::SetFaceName(&lf, row.face.c_str());
        EXPECT_EQ(std::string(lf.lfFaceName), row.expected) << row.face;
        // Every byte after the kept face must be zero, not the 0xAA fill.
        for (size_t i = row.expected.size(); i < LF_FACESIZE; ++i)
            ASSERT_EQ(lf.lfFaceName[i], '\0');
    }
}

// The overloads that take a path write only that file: the profile is never created.
TEST_F(ProfileTest, FontOverloadsWithAnIniPath) {
    const std::string other = Dir() + "/other.ini";
    CFontSetting setting;
    const LOGFONT lf = Sample();
    const LONG lExtra = 12;
    ASSERT_TRUE(setting.Save("F", "P", &lf, &lExtra, CString(other.c_str())));
    EXPECT_EQ(ReadText(other), "[F]\nPFont=-20 7 -900 2147483647 700 255 1 0 128 3 2 1 49 12 0 0\n"
                               "PFontFace=IPAゴシック\n");
    EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
    LOGFONT back = Filled(0);
    LONG lBack = 0;
    EXPECT_TRUE(setting.Load("F", "P", &back, &lBack, CString(other.c_str())));
    EXPECT_TRUE(SameFont(back, lf));
    EXPECT_EQ(lBack, lExtra);

    // An empty path means the profile.
    ASSERT_TRUE(setting.Save("F", "P", &lf, &lExtra, CString()));
    // With an empty path, the profile gets exactly the text the named file got.
    EXPECT_EQ(ReadProfile(), ReadText(other));
    back = Filled(0);
    EXPECT_TRUE(setting.Load("F", "P", &back, &lBack, CString()));
    EXPECT_TRUE(SameFont(back, lf));

    // The file's buffer holds 259 bytes: a longer font text is cut, here inside its last number.
    WriteText(other, "[F]\nPFont=-20" + std::string(246, ' ') + " 1 2 3 44444\n");
    // Starting from Sample makes fields that the cut text does not reach differ from zero.
    back = Sample();
    EXPECT_TRUE(setting.Load("F", "P", &back, &lBack, CString(other.c_str())));
    // The kept text reads as height -20, width 1, escapement 2, orientation 3, and the cut 444 as
    // weight.
    EXPECT_EQ(back.lfOrientation, 3);
    EXPECT_EQ(back.lfWeight, 444);
}

// XDG_CONFIG_HOME names a regular file, so no profile can be written beneath it. Save must report
// that with FALSE.
TEST_F(ProfileTest, FontSaveFailureIsReported) {
    WriteText(Dir() + "/plain", "x");
    ::setenv("XDG_CONFIG_HOME", (Dir() + "/plain").c_str(), 1);
    const LOGFONT lf = Sample();
    const LONG lExtra = 0;
    EXPECT_FALSE(CFontSetting().Save("Font", "Display", &lf, &lExtra));
}
