// CColorSetting on real profiles: the stored form, the base detection of the text reader and the
// decimal reading of the integer overloads.
#include "ProfileFixture.h"

#include "ColorSetting.h"

#include <string>

TEST(ColorSetting, ParseColorText) {
    struct Row {
        const char* text;
        COLORREF expected;
    } rows[] = {
        {"16711680", 0xFF0000}, // blue
        {"0xFF0000", 0xFF0000},
        {"0XfF0000", 0xFF0000},
        {"0377", 255}, // octal: red
        {"089", 0},    // octal stops at 8
        {"  +255", 255},
        {"\t-1", 0xFFFFFFFF},
        {"12abc", 12},
        {"0x1G", 1},
        {"abc", 0}, // not a number: black
        {"", 0},
        {"-", 0},
        {"0x", 0},
        {"4294967296", 0}, // wraps as a 32-bit value would
        {"4294967551", 255},
        {"-4294967295", 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CColorSetting::ParseColorText(row.text), row.expected) << row.text;
}

TEST_F(ProfileTest, ColorStoredAsSignedDecimal) {
    CColorSetting setting;
    const COLORREF blue = RGB(0, 0, 255), white = RGB(255, 255, 255), odd = 0xFFFFFFFF;
    ASSERT_TRUE(setting.Save("Option", "TextQuo", &blue));
    ASSERT_TRUE(setting.Save("Option", "BkgCol", &white));
    ASSERT_TRUE(setting.Save("Option", "Odd", &odd));
    EXPECT_EQ(ReadProfile(), "[Option]\nTextQuo=16711680\nBkgCol=16777215\nOdd=-1\n");

    const std::string other = Dir() + "/other.ini";
    ASSERT_TRUE(setting.Save("Option", "Odd", &odd, CString(other.c_str())));
    EXPECT_EQ(ReadText(other), "[Option]\nOdd=-1\n");

    COLORREF clr = 0;
    EXPECT_TRUE(setting.Load("Option", "TextQuo", &clr, 1, 2, 3));
    EXPECT_EQ(clr, blue);
    EXPECT_TRUE(setting.Load("Option", "Odd", &clr, 1, 2, 3));
    EXPECT_EQ(clr, odd);
}

TEST_F(ProfileTest, ColorOverloadsReadTheirWay) {
    const std::string text = "[Option]\nHex=0xFF0000\nOct=0377\nEmpty=\nWord=red\nDec=16711680\n";
    WriteProfile(text);
    const std::string other = Dir() + "/other.ini";
    WriteText(other, text);
    const COLORREF def = RGB(1, 2, 3);
    enum Way { TextRgb, IntRgbIni, IntDef, IntDefIni };
    struct Row {
        const char* key;
        Way way;
        COLORREF expected;
    } rows[] = {
        // The text reader detects the base; an empty or non-number value reads as black.
        {"Hex", TextRgb, 0xFF0000},
        {"Oct", TextRgb, 255},
        {"Empty", TextRgb, 0},
        {"Word", TextRgb, 0},
        {"Missing", TextRgb, def},
        {"Dec", TextRgb, 0xFF0000},
        // The integer readers take "0x" but read a leading zero as decimal; empty gives the default.
        {"Hex", IntDef, 0xFF0000},
        {"Oct", IntDef, 377},
        {"Empty", IntDef, def},
        {"Word", IntDef, 0},
        {"Missing", IntDef, def},
        {"Hex", IntRgbIni, 0xFF0000},
        {"Oct", IntRgbIni, 377},
        {"Empty", IntRgbIni, def},
        {"Missing", IntDefIni, def},
        {"Dec", IntDefIni, 0xFF0000},
    };
    CColorSetting setting;
    const CString strOther(other.c_str());
    for (const Row& row : rows) {
        COLORREF clr = 0xDEADBEEF;
        BOOL bResult = FALSE;
        switch (row.way) {
        case TextRgb:
            bResult = setting.Load("Option", row.key, &clr, 1, 2, 3);
            break;
        case IntRgbIni:
            bResult = setting.Load("Option", row.key, &clr, 1, 2, 3, strOther);
            break;
        case IntDef:
            bResult = setting.Load("Option", row.key, &clr, &def);
            break;
        case IntDefIni:
            bResult = setting.Load("Option", row.key, &clr, &def, strOther);
            break;
        }
        EXPECT_TRUE(bResult);
        EXPECT_EQ(clr, row.expected) << row.key << " way " << row.way;
    }

    // The file overloads use their file, even when the profile holds the key.
    WriteText(other, "[Option]\nDec=255\n");
    COLORREF clr = 0;
    setting.Load("Option", "Dec", &clr, &def, CString(other.c_str()));
    EXPECT_EQ(clr, 255u);
}
