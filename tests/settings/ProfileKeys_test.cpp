// The key table: what a fresh profile reads as, and the eight keys the options dialog saves in one
// replacement of the file.
#include "ProfileFixture.h"

#include "FontSetting.h"
#include "ProfileKeys.h"
#include "WinAppBase.h"

#include <cstring>

// Each key reads its table default when there is no profile.
TEST_F(ProfileTest, FreshProfileReadsTheDefaults) {
    EXPECT_EQ(VuxProfile::GetInt(VuxProfile::nData), 0);  // a paste shows the original data
    EXPECT_EQ(VuxProfile::GetInt(VuxProfile::bPaste), 1); // and converts JIS
    EXPECT_EQ(VuxProfile::GetInt(VuxProfile::bReConv), 0);
    EXPECT_EQ(VuxProfile::LoadColor(VuxProfile::TextCol), RGB(0, 0, 0));
    EXPECT_EQ(VuxProfile::LoadColor(VuxProfile::TextQuo), RGB(0, 0, 255));
    EXPECT_EQ(VuxProfile::LoadColor(VuxProfile::BkgCol), RGB(255, 255, 255));

    // The 0xAA fill makes LoadFont prove it writes the checked fields. The loaded font must then
    // equal GetDefaultFont byte for byte.
    LOGFONT lf;
    std::memset(&lf, 0xAA, sizeof lf);
    LONG lExtra = 9;
    EXPECT_TRUE(VuxProfile::LoadFont(VuxProfile::DisplayFont, &lf, &lExtra));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_STREQ(lf.lfFaceName, "FixedSys");
    EXPECT_EQ(lExtra, 0);
    LOGFONT def;
    LONG lDefExtra = 9;
    VuxProfile::GetDefaultFont(VuxProfile::DisplayFont, &def, &lDefExtra);
    EXPECT_EQ(std::memcmp(&def, &lf, sizeof lf), 0);
    EXPECT_EQ(lDefExtra, 0);

    const CString page = VuxProfile::GetString(VuxProfile::AuthorPage);
    // Only the scheme is checked, not the address.
    EXPECT_EQ(page.View().substr(0, 8), "https://");
    // Only reads happened above, so the file must still be absent.
    EXPECT_FALSE(std::filesystem::exists(ProfilePath())); // reading stores nothing
}

// Commit writes every key written since the CProfileTransaction was made, in one replacement.
// Other sections and the stored AuthorPage stay as they were. New keys follow the existing ones in
// the order they were written, and a new section goes at the end. The colours are stored as
// decimal, so blue becomes 16711680.
TEST_F(ProfileTest, OptionsSaveWritesEightKeysAtOnce) {
    WriteProfile("[Recent File List]\nFile1=/tmp/a.txt\n[Settings]\nPreviewPages=1\n"
                 "[Option]\nAuthorPage=https://example.org/\n");
    LOGFONT lf;
    LONG lExtra;
    VuxProfile::GetDefaultFont(VuxProfile::DisplayFont, &lf, &lExtra);
    CProfileTransaction tx;
    VuxProfile::WriteInt(VuxProfile::nData, 0);
    VuxProfile::SaveColor(VuxProfile::TextCol, VuxProfile::TextCol.Default());
    VuxProfile::SaveColor(VuxProfile::TextQuo, VuxProfile::TextQuo.Default());
    VuxProfile::SaveColor(VuxProfile::BkgCol, VuxProfile::BkgCol.Default());
    VuxProfile::WriteInt(VuxProfile::bPaste, 1);
    VuxProfile::WriteInt(VuxProfile::bReConv, 0);
    VuxProfile::SaveFont(VuxProfile::DisplayFont, &lf, lExtra);
    ASSERT_TRUE(tx.Commit());
    EXPECT_EQ(ReadProfile(), "[Recent File List]\nFile1=/tmp/a.txt\n[Settings]\nPreviewPages=1\n"
                             "[Option]\nAuthorPage=https://example.org/\nnData=0\nTextCol=0\n"
                             "TextQuo=16711680\nBkgCol=16777215\nbPaste=1\nbReConv=0\n"
                             "[Font]\nDisplayFont=-13 0 0 0 400 0 0 0 128 1 2 1 1 0 0 0\n"
                             "DisplayFontFace=FixedSys\n");
    // The AuthorPage already in the file survives the commit.
    EXPECT_EQ(VuxProfile::GetString(VuxProfile::AuthorPage), "https://example.org/");
}

// "nPasteDecode" names one of three pastes; anything else stored there reads as today's paste.
TEST_F(ProfileTest, PasteDecodingReadsOnlyTheValuesItNames) {
    // Any stored value other than 0, 1 or 2 reads as Lines: a number out of range, a word, or the
    // key in another section. Names match regardless of case.
    const struct {
        const char* pszProfile;
        PasteDecoding expected;
    } cases[] = {
        {"", PasteDecoding::Lines},
        {"[Option]\nnPasteDecode=0\n", PasteDecoding::Lines},
        {"[Option]\nnPasteDecode=1\n", PasteDecoding::WholeMail},
        {"[option]\nNPASTEDECODE=2\n", PasteDecoding::Automatic},
        {"[Option]\nnPasteDecode=3\n", PasteDecoding::Lines},
        {"[Option]\nnPasteDecode=-1\n", PasteDecoding::Lines},
        {"[Option]\nnPasteDecode=mail\n", PasteDecoding::Lines},
        {"[Font]\nnPasteDecode=1\n", PasteDecoding::Lines}, // the key lives in "Option"
    };
    // Each case replaces the whole profile, so no case sees the previous one's value.
    for (const auto& c : cases) {
        WriteProfile(c.pszProfile);
        EXPECT_EQ(VuxProfile::GetPasteDecoding(), c.expected) << c.pszProfile;
    }
}
