// Scrolling the view through its real widgets: an arrow key or a scroll bar arrow moves one line
// down or one average character across, Page Up/Down and a click in the trough move the client
// height less one line, the wheel the desktop's number of lines, Home/End go to the left and right
// edge and Ctrl+Home/Ctrl+End to the first and last line, whatever the document's size.
#include "ViewFixture.h"
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <string>

using namespace VuxTest;

namespace {

// Numbered lines, the first of them longer than any window is wide.
void FillNumbered(CVuxDoc* pDoc, int nLines) {
    CExStringList& list = pDoc->m_list[0];
    list.RemoveAll();
    list.AddTail(CString("line 0 " + std::string(400, '#') + "\r\n"));
    for (int i = 1; i < nLines; ++i)
        list.AddTail(CString("line " + std::to_string(i) + "\r\n"));
    pDoc->UpdateAllViews(nullptr);
}

// Clicks a part of a scroll bar (an arrow, the trough) as the user would.
void ClickScrollBar(QScrollBar* pBar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(pBar);
    option.orientation = pBar->orientation();
    option.minimum = pBar->minimum();
    option.maximum = pBar->maximum();
    option.sliderPosition = pBar->sliderPosition();
    option.sliderValue = pBar->value();
    option.singleStep = pBar->singleStep();
    option.pageStep = pBar->pageStep();
    option.upsideDown = pBar->invertedAppearance();
    const QRect rc = pBar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, pBar);
    // The trough below the slider: its lower end, away from the slider.
    const QPoint at =
        part == QStyle::SC_ScrollBarAddPage ? QPoint(rc.center().x(), rc.bottom() - 2) : rc.center();
    QTest::mouseClick(pBar, Qt::LeftButton, {}, at);
}

} // namespace

class ViewScrollTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        if (HasFatalFailure()) return;
        FillNumbered(m_pDoc, 2000);
        ProcessEvents(20);
    }

    int CharWidth() const { return m_pView->m_tm.tmAveCharWidth; }
    // The client height less one line, in whole lines.
    int Page() const { return (m_pArea->viewport()->height() / Pitch() - 1) * Pitch(); }
    int Bottom() const { return m_pView->m_nTotalHeight - m_pArea->viewport()->height(); }
    int RightEdge() const { return m_pView->m_nTotalWidth - m_pArea->viewport()->width(); }
};

TEST_F(ViewScrollTest, KeysMoveByLinesPagesAndToTheEnds) {
    ASSERT_GT(Pitch(), 2);
    ASSERT_GT(Page(), 10 * Pitch());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CPoint expected;
        const char* why;
    } steps[] = {
        {Qt::Key_Down, {}, CPoint(0, Pitch()), "one line down"},
        {Qt::Key_Down, {}, CPoint(0, 2 * Pitch()), "and another"},
        {Qt::Key_Up, {}, CPoint(0, Pitch()), "one line up"},
        {Qt::Key_PageDown, {}, CPoint(0, Pitch() + Page()), "a page down"},
        {Qt::Key_PageUp, {}, CPoint(0, Pitch()), "a page up"},
        {Qt::Key_Right, {}, CPoint(CharWidth(), Pitch()), "one character to the right"},
        {Qt::Key_End, {}, CPoint(RightEdge(), Pitch()), "the right edge"},
        {Qt::Key_Left, {}, CPoint(RightEdge() - CharWidth(), Pitch()), "one character to the left"},
        {Qt::Key_Home, {}, CPoint(0, Pitch()), "the left edge"},
        {Qt::Key_End, Qt::ControlModifier, CPoint(0, Bottom()), "the last line"},
        {Qt::Key_Down, {}, CPoint(0, Bottom()), "nothing below the last line"},
        {Qt::Key_Home, Qt::ControlModifier, CPoint(0, 0), "the first line"},
        {Qt::Key_Up, {}, CPoint(0, 0), "nothing above the first line"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(m_pArea, step.key, step.modifiers);
        EXPECT_EQ(m_pView->GetScrollPosition(), step.expected) << step.why;
    }
    // At the end the last line is drawn whole inside the client area.
    QTest::keyClick(m_pArea, Qt::Key_End, Qt::ControlModifier);
    const int nLastTop = 1 + 1999 * Pitch() - m_pView->GetScrollPosition().y;
    EXPECT_LE(nLastTop + Pitch(), m_pArea->viewport()->height() + 1);
    EXPECT_GT(nLastTop, 0);
}

TEST_F(ViewScrollTest, ScrollBarArrowsTroughAndWheel) {
    QScrollBar* pBar = m_pArea->verticalScrollBar();
    ClickScrollBar(pBar, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(m_pView->GetScrollPosition().y, Pitch());
    ClickScrollBar(pBar, QStyle::SC_ScrollBarAddPage);
    EXPECT_EQ(m_pView->GetScrollPosition().y, Pitch() + Page());
    ClickScrollBar(pBar, QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(m_pView->GetScrollPosition().y, Page());

    // One notch of the wheel down: as many lines as the desktop says.
    const QPoint at = m_pArea->viewport()->rect().center();
    QWheelEvent wheel(at, m_pArea->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_pArea->viewport(), &wheel);
    EXPECT_EQ(m_pView->GetScrollPosition().y, Page() + QApplication::wheelScrollLines() * Pitch());

    ClickScrollBar(m_pArea->horizontalScrollBar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(m_pView->GetScrollPosition().x, CharWidth());
}

// A line is a line and a page a window's height in a short list and in a long one alike.
TEST_F(ViewScrollTest, StepsDoNotGrowWithTheDocument) {
    for (int nLines : {200, 200000}) {
        SCOPED_TRACE(nLines);
        FillNumbered(m_pDoc, nLines);
        ProcessEvents(20);
        m_pView->ScrollToPosition(CPoint(0, 0));
        QTest::keyClick(m_pArea, Qt::Key_Down);
        EXPECT_EQ(m_pView->GetScrollPosition().y, Pitch());
        QTest::keyClick(m_pArea, Qt::Key_PageDown);
        EXPECT_EQ(m_pView->GetScrollPosition().y, Pitch() + Page());
    }
}

// The page follows the window's size.
TEST_F(ViewScrollTest, PageFollowsTheWindowHeight) {
    QMdiSubWindow* pSub = MainFrame()->MDIGetActive()->GetSubWindow();
    pSub->showNormal();
    pSub->resize(400, 10 * Pitch() + 60);
    ProcessEvents(20);
    const int nLines = m_pArea->viewport()->height() / Pitch();
    ASSERT_LT(nLines, 20);
    QTest::keyClick(m_pArea, Qt::Key_PageDown);
    EXPECT_EQ(m_pView->GetScrollPosition().y, (nLines - 1) * Pitch());
}
