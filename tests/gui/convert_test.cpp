// The conversions of the converted list (JIS and EUC to Shift_JIS, ESC restoration) and the
// re-decoding of the original list, run as commands: their lines, which list each view shows
// afterwards, the modified flag and when they are greyed.
#include "Resource.h"
#include "clipboard_support.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

using namespace VuxTest;
using Lines_t = std::vector<std::string>;

namespace {

const std::string ESC = "\x1b";
const std::string kJisA = ESC + "$B$\"" + ESC + "(B"; // あ in JIS
const std::string kSjisA = "\x82\xa0";                // あ in Shift_JIS

} // namespace

class ConvertTest : public ListsFixture {};

TEST_F(ConvertTest, GreyedWhileTheirListIsEmpty) {
    const UINT onConverted[] = {ID_DATA_JIS2SJIS, ID_DATA_EUC2SJIS, ID_DATA_RESTORE_ESC};
    const UINT onOriginal[] = {ID_DATA_REDECODE_QP, ID_DATA_REDECODE_URL};
    Start({"a\r\n"}, {}, 0);
    for (UINT nID : onConverted)
        EXPECT_FALSE(IsEnabled(nID)) << nID;
    for (UINT nID : onOriginal)
        EXPECT_TRUE(IsEnabled(nID)) << nID;
    for (UINT nID : onConverted)
        EXPECT_FALSE(Send(nID)) << nID;
    Start({}, {"a\r\n"}, 0);
    for (UINT nID : onConverted)
        EXPECT_TRUE(IsEnabled(nID)) << nID;
    for (UINT nID : onOriginal)
        EXPECT_FALSE(IsEnabled(nID)) << nID;
}

// Every line of the converted list is rewritten; the count never changes, the original list is not
// touched, the document is modified. JIS->Shift_JIS and ESC restoration switch the view that ran
// them to the converted list; EUC->Shift_JIS leaves its choice alone.
TEST_F(ConvertTest, ConvertedListRewrites) {
    struct Case {
        const char* pszWhy;
        UINT nID;
        Lines_t before;
        Lines_t after;
        int nDisplayAfter; // starting from the original list shown
    };
    const Case cases[] = {
        {"JIS to Shift_JIS", ID_DATA_JIS2SJIS, {kJisA + "\r\n", "abc\r\n"}, {kSjisA + "\r\n", "abc\r\n"}, 1},
        {"Shift_JIS without escapes passes JIS->Shift_JIS unchanged",
         ID_DATA_JIS2SJIS,
         {kSjisA + "\r\n", "abc\r\n"},
         {kSjisA + "\r\n", "abc\r\n"},
         1},
        {"EUC to Shift_JIS", ID_DATA_EUC2SJIS, {"\xa4\xa2x\r\n", "\r\n"}, {kSjisA + "x\r\n", "\r\n"}, 0},
        {"ESC before both pairs", ID_DATA_RESTORE_ESC, {"$B$\"(B\r\n"}, {kJisA + "\r\n"}, 1},
        {"other escape pairs get none", ID_DATA_RESTORE_ESC, {"$@0!(J"}, {"$@0!(J"}, 1},
        {"a plain-text $B gets one too", ID_DATA_RESTORE_ESC, {"US$B"}, {"US" + ESC + "$B"}, 1},
        {"an ESC already there gets a second", ID_DATA_RESTORE_ESC, {ESC + "$B"}, {ESC + ESC + "$B"}, 1},
        {"only the pair itself counts",
         ID_DATA_RESTORE_ESC,
         {"$$B", "$(B"},
         {"$" + ESC + "$B", "$" + ESC + "(B"},
         1},
        {"an empty line stays empty", ID_DATA_RESTORE_ESC, {"", "x"}, {"", "x"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        Start({"orig\r\n"}, c.before, 0);
        ASSERT_TRUE(Send(c.nID));
        EXPECT_EQ(Converted(), c.after);
        EXPECT_EQ(Original(), Lines_t{"orig\r\n"});
        EXPECT_EQ(m_pView->m_nDisplay, c.nDisplayAfter);
        EXPECT_TRUE(m_pDoc->IsModified());
    }
}

// Restored lines convert: ESC restoration, then JIS->Shift_JIS. A second run of JIS->Shift_JIS
// changes nothing more.
TEST_F(ConvertTest, RestoredJisConvertsAndConversionIsStable) {
    Start({"orig\r\n"}, {"$B$\"(B\r\n"}, 0);
    ASSERT_TRUE(Send(ID_DATA_RESTORE_ESC));
    ASSERT_TRUE(Send(ID_DATA_JIS2SJIS));
    EXPECT_EQ(Converted(), Lines_t{kSjisA + "\r\n"});
    ASSERT_TRUE(Send(ID_DATA_JIS2SJIS));
    EXPECT_EQ(Converted(), Lines_t{kSjisA + "\r\n"});
}

// Only the view that ran a command changes its choice; the others show the new lines of their own
// list.
TEST_F(ConvertTest, OtherViewsKeepTheirChoiceAndShowTheNewLines) {
    // Two half-width katakana in EUC (two bytes each) become one byte each.
    Start({"orig\r\n"}, {"\x8e\xb1\x8e\xb1\r\n", "b\r\n"}, 0);
    CVuxView* pSecond = NewWindow();
    ASSERT_NE(pSecond, m_pView);
    pSecond->m_nDisplay = 1;
    m_pDoc->UpdateAllViews(nullptr);
    ASSERT_EQ(pSecond->m_nMaxLineLength, 6);
    Activate(m_pView);
    ASSERT_TRUE(Send(ID_DATA_EUC2SJIS));
    EXPECT_EQ(Converted(), (Lines_t{"\xb1\xb1\r\n", "b\r\n"}));
    EXPECT_EQ(m_pView->m_nDisplay, 0);
    EXPECT_EQ(pSecond->m_nDisplay, 1);
    EXPECT_EQ(pSecond->m_nMaxLineLength, 4) << "the second view was updated";

    pSecond->m_nDisplay = 0;
    ASSERT_TRUE(Send(ID_DATA_JIS2SJIS));
    EXPECT_EQ(m_pView->m_nDisplay, 1);
    EXPECT_EQ(pSecond->m_nDisplay, 0);
}

// The original list is decoded again into a new converted list, joined by the encoding's rule.
TEST_F(ConvertTest, ReDecode) {
    struct Case {
        const char* pszWhy;
        UINT nID;
        Lines_t original;
        Lines_t converted;
    };
    const Case cases[] = {
        {"a soft line break joins", ID_DATA_REDECODE_QP, {"a=\r\n", "b\r\n", "=41\r\n"}, {"ab\r\n", "A\r\n"}},
        {"the same lines as URL encoding stay as they are",
         ID_DATA_REDECODE_URL,
         {"a=\r\n", "b\r\n", "=41\r\n"},
         {"a=\r\n", "b\r\n", "=41\r\n"}},
        {"an escape cut by the line end continues",
         ID_DATA_REDECODE_URL,
         {"abc%\r\n", "41\r\n"},
         {"abcA\r\n"}},
        {"a digit before the line end continues too",
         ID_DATA_REDECODE_URL,
         {"abc%4\r\n", "1def\r\n"},
         {"abcAdef\r\n"}},
        {"a bare LF line end keeps its digit", ID_DATA_REDECODE_URL, {"abc%4\n", "1\n"}, {"abcA\n"}},
        {"held text at the end is decoded, not lost (QP)",
         ID_DATA_REDECODE_QP,
         {"a\r\n", "b=\r\n"},
         {"a\r\n", "b"}},
        {"held text at the end keeps its line end (URL)", ID_DATA_REDECODE_URL, {"x%4\r\n"}, {"x%4\r\n"}},
        {"a plain '%' before the line end keeps it",
         ID_DATA_REDECODE_URL,
         {"50%\r\n", "off\r\n"},
         {"50%\r\n", "off\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        Start(c.original, {"stale\r\n", "stale\r\n"}, 0);
        ASSERT_TRUE(Send(c.nID));
        EXPECT_EQ(Converted(), c.converted);
        EXPECT_EQ(Original(), c.original);
        EXPECT_EQ(m_pView->m_nDisplay, 0);
        EXPECT_TRUE(m_pDoc->IsModified());
    }
}

// "bReConv" is read at every re-decode.
TEST_F(ConvertTest, ReDecodeConvertsJisWhenBReConvIsOn) {
    struct Case {
        const char* pszProfile;
        std::string expected;
        BOOL bReConv;
    };
    const Case cases[] = {
        {"", kJisA + "\r\n", FALSE},
        {"[Option]\nbReConv=0\n", kJisA + "\r\n", FALSE},
        {"[Option]\nbReConv=1\n", kSjisA + "\r\n", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszProfile);
        WriteProfile(c.pszProfile);
        Start({"=1B$B$\"=1B(B\r\n"}, {}, 1);
        ASSERT_TRUE(Send(ID_DATA_REDECODE_QP));
        EXPECT_EQ(Converted(), Lines_t{c.expected});
        EXPECT_EQ(m_pView->m_bReConv, c.bReConv);
        EXPECT_EQ(m_pView->m_nDisplay, 1);
    }
}

// Lines far longer than any fixed working buffer come through whole.
TEST_F(ConvertTest, LongLinesAreNotCut) {
    std::string pairs;
    for (int i = 0; i < 5000; ++i)
        pairs += "$B";
    Start({"orig\r\n"}, {pairs}, 0);
    ASSERT_TRUE(Send(ID_DATA_RESTORE_ESC));
    ASSERT_EQ(m_pDoc->m_list[1].GetCount(), 1);
    EXPECT_EQ(m_pDoc->m_list[1].GetHead().GetLength(), 15000);

    Lines_t soft(20, std::string(999, 'q') + "=\r\n");
    soft.push_back("end\r\n");
    Start(soft, {}, 0);
    ASSERT_TRUE(Send(ID_DATA_REDECODE_QP));
    ASSERT_EQ(m_pDoc->m_list[1].GetCount(), 1);
    EXPECT_EQ(m_pDoc->m_list[1].GetHead().GetLength(), 20 * 999 + 5);
}
