// The view's drawing: extents, one vertical geometry whatever line a paint starts from, colours
// read at every paint, quoted lines by their first byte, the font of the profile.
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <climits>
#include <set>

using namespace VuxTest;

namespace {

constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBack = 0xC0FFFF;

// Profile text with the three colours (COLORREF is 0x00BBGGRR, stored as decimal).
std::string ColourProfile(COLORREF text, COLORREF quote, COLORREF back) {
    return "[Option]\nTextCol=" + std::to_string(text) + "\nTextQuo=" + std::to_string(quote) +
           "\nBkgCol=" + std::to_string(back) + "\n";
}

// How many pixels in rows [top, top + height) lie nearer to each ink than to the background and
// the other inks (anti-aliased glyphs seldom hold the pure colour).
std::vector<int> InkCounts(const QImage& image, int top, int height, QRgb back,
                           std::initializer_list<QRgb> inks) {
    auto distance = [](QRgb a, QRgb b) {
        const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
        return dr * dr + dg * dg + db * db;
    };
    std::vector<int> counts(inks.size(), 0);
    for (int y = std::max(top, 0); y < std::min(top + height, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            int nBest = -1, nBestDistance = distance(px, back);
            int i = 0;
            for (QRgb ink : inks) {
                if (distance(px, ink) < nBestDistance) {
                    nBestDistance = distance(px, ink);
                    nBest = i;
                }
                ++i;
            }
            if (nBest >= 0) ++counts[static_cast<size_t>(nBest)];
        }
    }
    return counts;
}

// The distinct colours (RGB) in rows [top, top + height) of an image.
std::set<QRgb> ColoursInBand(const QImage& image, int top, int height) {
    std::set<QRgb> colours;
    for (int y = std::max(top, 0); y < std::min(top + height, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

QImage Band(const QImage& image, int top, int height) {
    return image.copy(0, top, image.width(), height);
}

} // namespace

class ViewDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(StartApp(), nullptr);
        WriteProfile("");
        CloseAllDocuments();
        m_pDoc = NewDocument();
        ASSERT_NE(m_pDoc, nullptr);
        m_pView = ActiveView();
        // A known client area.
        MainFrame()->GetMainWindow()->resize(800, 600);
        MainFrame()->MDIGetActive()->GetSubWindow()->showMaximized();
        ProcessEvents(20);
    }
    void TearDown() override {
        WriteProfile("");
        CloseAllDocuments();
    }
    int Pitch() const { return m_pView->m_tm.tmHeight + 2; }

    CVuxDoc* m_pDoc = nullptr;
    CVuxView* m_pView = nullptr;
};

TEST(ViewGeometry, ExtentsAndDrawnLength) {
    // Line pitch h + 2 and a 1-pixel top margin; everything clamped to the int range.
    EXPECT_EQ(CVuxView::ExtentHeight(10, 16), 181);
    EXPECT_EQ(CVuxView::ExtentHeight(10, 12), 141);
    EXPECT_EQ(CVuxView::ExtentHeight(INT_MAX, 16), INT_MAX);
    EXPECT_EQ(CVuxView::ExtentWidth(42, 8), 356);
    EXPECT_EQ(CVuxView::ExtentWidth(42, 6), 272);
    EXPECT_EQ(CVuxView::ExtentWidth(INT_MAX, 8), INT_MAX);

    const struct {
        const char* pszLine;
        int nDrawn;
    } cases[] = {
        {"abc\r\n", 3}, {"abc\n", 3}, {"abc\r", 4},   {"abc", 3},     {"\r\n", 0},
        {"\n", 0},      {"", 0},      {"a\r\r\n", 2}, {"a\n\r\n", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVuxView::DrawnLength(CString(c.pszLine)), c.nDrawn) << c.pszLine;
}

TEST_F(ViewDrawTest, ExtentFollowsTheShownList) {
    SetLines(m_pDoc, 0,
             {"0123456789012345678901234567890123456789\r\n", "short\r\n", "a\r\n", "b\r\n", "c\r\n", "d\r\n",
              "e\r\n", "f\r\n", "g\r\n", "h\r\n"});
    ASSERT_EQ(m_pDoc->m_list[0].GetCount(), 10);
    ASSERT_GT(m_pView->m_tm.tmHeight, 0);
    const int nWidth = m_pView->m_tm.tmAveCharWidth * 42 + 20;
    const int nHeight = 1 + 10 * Pitch();
    EXPECT_EQ(m_pView->m_nLineCount, 10);
    EXPECT_EQ(m_pView->m_nMaxLineLength, 42);
    EXPECT_EQ(m_pView->m_nTotalWidth, nWidth);
    EXPECT_EQ(m_pView->m_nTotalHeight, nHeight);
    EXPECT_EQ(m_pView->GetTotalSize(), CSize(nWidth, nHeight));

    // Before the font has been measured an update uses 6 and 12.
    m_pView->m_tm = TEXTMETRIC{};
    m_pView->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(m_pView->m_nTotalWidth, 272);
    EXPECT_EQ(m_pView->m_nTotalHeight, 141);
    // The first paint measures the font and corrects the extent.
    Render(m_pView);
    EXPECT_EQ(m_pView->m_nTotalWidth, nWidth);
    EXPECT_EQ(m_pView->m_nTotalHeight, nHeight);

    // The converted list is empty: no extent and no scroll bars.
    m_pView->m_nDisplay = 1;
    m_pDoc->UpdateAllViews(nullptr);
    ProcessEvents(20);
    EXPECT_EQ(m_pView->GetTotalSize(), CSize(0, 0));
    EXPECT_EQ(m_pView->m_nLineCount, 0);
    EXPECT_FALSE(m_pView->GetScrollArea()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(m_pView->GetScrollArea()->horizontalScrollBar()->isVisible());
}

// A further window on a document that holds lines can scroll at once.
TEST_F(ViewDrawTest, FurtherWindowStartsWithTheComputedExtent) {
    SetLines(m_pDoc, 0, {"one\r\n", "two\r\n", "three\r\n"});
    CVuxView* pSecond = NewWindow();
    ASSERT_NE(pSecond, m_pView);
    EXPECT_EQ(pSecond->m_nLineCount, 3);
    EXPECT_EQ(pSecond->m_nTotalHeight, 1 + 3 * (pSecond->m_tm.tmHeight + 2));
    EXPECT_GT(pSecond->m_tm.tmHeight, 0);
}

// Ordinary lines in "TextCol", lines whose first byte is ">" in "TextQuo", cells and the rest of
// the client area in "BkgCol"; the colours are read again at every paint.
TEST_F(ViewDrawTest, QuotedLinesByFirstByteAndColoursFromTheProfile) {
    WriteProfile(ColourProfile(RGB(255, 0, 0), RGB(0, 255, 0), RGB(0xC0, 0xFF, 0xFF)));
    SetLines(m_pDoc, 0, {"abc\r\n", "> re\r\n", ">> re2\r\n", " > no\r\n", "|x\r\n", ">x\r\n", "end"});
    const bool quoted[] = {false, true, true, false, false, true, false};

    QImage image = Render(m_pView);
    const int h = m_pView->m_tm.tmHeight;
    for (int i = 0; i < 7; ++i) {
        const std::vector<int> counts = InkCounts(image, 1 + i * Pitch(), h, kBack, {kRed, kGreen});
        EXPECT_GT(counts[quoted[i] ? 1 : 0], 5) << "line " << i;
        EXPECT_EQ(counts[quoted[i] ? 0 : 1], 0) << "line " << i;
    }
    // Below the last line: background only.
    EXPECT_EQ(ColoursInBand(image, 1 + 7 * Pitch(), image.height()), std::set<QRgb>{kBack});

    // A changed colour shows at the next paint, without any update.
    WriteProfile(ColourProfile(RGB(0, 0, 255), RGB(0, 255, 0), RGB(0xC0, 0xFF, 0xFF)));
    image = Render(m_pView);
    const std::vector<int> first = InkCounts(image, 1, h, kBack, {kRed, 0x0000FF});
    EXPECT_EQ(first[0], 0);
    EXPECT_GT(first[1], 5);
}

// The welcome line is drawn in black, not in "TextCol".
TEST_F(ViewDrawTest, WelcomeLineIgnoresTextColour) {
    WriteProfile(ColourProfile(RGB(255, 0, 0), RGB(0, 255, 0), RGB(0xC0, 0xFF, 0xFF)));
    const QImage image = Render(m_pView);
    const std::vector<int> counts = InkCounts(image, 0, image.height(), kBack, {0x000000, kRed});
    EXPECT_GT(counts[0], 20);
    EXPECT_EQ(counts[1], 0);
}

// A line sits at the same place whichever line a paint starts from, the paint finds its first line
// by any route (the positions noted every few hundred lines grow as paints reach further), and the
// last line of a long list scrolls fully into view.
TEST_F(ViewDrawTest, OneGeometryForEveryScrollPosition) {
    CExStringList& list = m_pDoc->m_list[0];
    list.RemoveAll();
    const int nLines = 1300;
    for (int i = 0; i < nLines; ++i)
        list.AddTail(CString(
            ("line " + std::to_string(i) + " " + std::string(static_cast<size_t>(i % 17), '#') + "\r\n")
                .c_str()));
    m_pDoc->UpdateAllViews(nullptr);
    Render(m_pView);
    const int p = Pitch();
    const int h = m_pView->m_tm.tmHeight;

    const QImage top = Render(m_pView);
    ASSERT_GT(top.height(), 5 * p);
    // Line 3 drawn from the top, and again by paints that start at lines 1 and 2 with offsets
    // inside a line and inside the gap.
    const QImage line3 = Band(top, 1 + 3 * p, h);
    for (int y : {p, 2 * p + 5, 2 * p + h + 1}) {
        m_pView->ScrollToPosition(CPoint(0, y));
        const int nScrolled = m_pView->GetScrollPosition().y;
        ASSERT_EQ(nScrolled, y);
        EXPECT_EQ(Band(Render(m_pView), 1 + 3 * p - nScrolled, h), line3) << "scrolled to " << y;
    }

    // Jumps back and forth: each paint's first line matches a fresh window's paint of the same spot.
    CVuxView* pFresh = NewWindow();
    for (int nLine : {250, 10, 1240, 150, 513, 512, 511, 0, 1249, 248, 770, 120}) {
        for (CVuxView* pView : {m_pView, pFresh}) {
            pView->ScrollToPosition(CPoint(0, nLine * p));
        }
        const int y = m_pView->GetScrollPosition().y;
        ASSERT_EQ(pFresh->GetScrollPosition().y, y);
        const int nFirst = y / p;
        const int nTop = 1 + nFirst * p - y;
        const QImage mine = Render(m_pView), fresh = Render(pFresh);
        const int nWidth = std::min(mine.width(), fresh.width());
        ASSERT_GT(nWidth, 100);
        EXPECT_EQ(mine.copy(0, nTop, nWidth, h), fresh.copy(0, nTop, nWidth, h)) << "line " << nLine;
        pFresh->OnUpdate(nullptr, 0, nullptr); // the fresh window forgets where it was
    }

    // Scrolled to the end, the last line lies wholly inside the client area and is drawn.
    m_pView->ScrollToPosition(CPoint(0, INT_MAX));
    const QImage end = Render(m_pView);
    const int nLastTop = 1 + (nLines - 1) * p - m_pView->GetScrollPosition().y;
    EXPECT_GE(nLastTop, 0);
    EXPECT_LE(nLastTop + h, end.height());
    EXPECT_GT(ColoursInBand(end, nLastTop, h).size(), 1u);
}

// A paint that comes between a change of the list and the update that follows it (a message box
// shown by a failing command) draws the list as it is now, not where the last update found it.
TEST_F(ViewDrawTest, PaintBeforeTheUpdateDrawsTheListAsItIs) {
    auto fill = [this](int nLines, const char* pszPrefix) {
        CExStringList& list = m_pDoc->m_list[0];
        list.RemoveAll();
        for (int i = 0; i < nLines; ++i)
            list.AddTail(CString((pszPrefix + std::to_string(i) + "\r\n").c_str()));
    };
    fill(2000, "old ");
    m_pDoc->UpdateAllViews(nullptr);
    Render(m_pView);
    const int p = Pitch();
    m_pView->ScrollToPosition(CPoint(0, 900 * p));
    Render(m_pView); // remembers line 900

    fill(1500, "new "); // no update yet
    const int y = m_pView->GetScrollPosition().y;
    const QImage before = Render(m_pView);
    m_pDoc->UpdateAllViews(nullptr);
    m_pView->ScrollToPosition(CPoint(0, y));
    const QImage after = Render(m_pView);
    const int nTop = 1 + (y / p) * p - y;
    EXPECT_EQ(before.copy(0, nTop, 300, 3 * p), after.copy(0, nTop, 300, 3 * p));
}

// A long line is drawn in pieces: from its start exactly as a short line with the same start,
// and scrolled far to the right with text across the whole width (no piece lost at a seam).
TEST_F(ViewDrawTest, LongLineDrawnInPiecesAsFarAsVisible) {
    std::string text;
    while (text.size() < 100000)
        text += Sjis("あいうえおabcdefg漢字0123456789");
    const std::string start = text.substr(0, 1000); // a character boundary: the pattern is 40 bytes
    SetLines(m_pDoc, 0, {start + "\r\n"});
    const QImage shortLine = Render(m_pView);
    SetLines(m_pDoc, 0, {text + "\r\n"});
    Render(m_pView);
    const QImage longLine = Render(m_pView);
    const int h = m_pView->m_tm.tmHeight;
    EXPECT_EQ(Band(longLine, 1, h), Band(shortLine, 1, h));

    m_pView->ScrollToPosition(CPoint(m_pView->m_nTotalWidth / 2, 0));
    ASSERT_GT(m_pView->GetScrollPosition().x, 100000);
    const QImage middle = Render(m_pView);
    // Every stretch of 40 pixels of the line's band holds some ink.
    for (int x0 = 0; x0 + 40 <= middle.width(); x0 += 40) {
        bool bInk = false;
        for (int y = 1; y < 1 + h && !bInk; ++y)
            for (int x = x0; x < x0 + 40 && !bInk; ++x)
                bInk = (middle.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_TRUE(bInk) << "blank at x " << x0;
    }
}

// The font comes from the profile when a window is made; later changes reach new windows only.
TEST_F(ViewDrawTest, FontFromTheProfileAtTheInitialUpdate) {
    EXPECT_EQ(m_pView->m_logFont.lfHeight, -13);
    EXPECT_STREQ(m_pView->m_logFont.lfFaceName, "FixedSys");
    EXPECT_EQ(m_pView->m_logFont.lfCharSet, 128);
    EXPECT_TRUE(m_pView->m_font.IsCreated());
    const LONG nOldHeight = m_pView->m_tm.tmHeight;

    WriteProfile("[Font]\nDisplayFont=-24 0 0 0 700 0 0 0 128 1 2 1 1 7 0 0\nDisplayFontFace=FixedSys\n");
    CVuxView* pSecond = NewWindow();
    EXPECT_EQ(pSecond->m_logFont.lfHeight, -24);
    EXPECT_EQ(pSecond->m_logFont.lfWeight, 700);
    EXPECT_EQ(pSecond->m_lFontExtra, 7);
    EXPECT_GE(pSecond->m_tm.tmHeight, 24);
    EXPECT_EQ(m_pView->m_logFont.lfHeight, -13);
    Render(m_pView);
    EXPECT_EQ(m_pView->m_tm.tmHeight, nOldHeight);
}
