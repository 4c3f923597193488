// A view's input on its own: key and left-button handlers with the state they ask for, the scroll
// requests of OnScroll with the steps of SetScrollSizes, and window timers.
#include "Framework.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

class CTestApp : public CWinApp {};

// Records what its handlers receive; GetKeyState is asked inside the handler, as programs do.
class CInputView : public CScrollView {
public:
    std::vector<std::string> m_events;
    void OnDraw(CDC*) override {}

    static std::string Mouse(const char* pszWhat, UINT nFlags, CPoint point) {
        return std::string(pszWhat) + " " + std::to_string(point.x) + "," + std::to_string(point.y) +
               ((nFlags & MK_LBUTTON) ? " L" : "") + ((nFlags & MK_SHIFT) ? " shift" : "");
    }

protected:
    void OnKeyDown(UINT nChar, UINT, UINT) {
        m_events.push_back("key " + std::to_string(nChar) + (GetKeyState(VK_SHIFT) < 0 ? " shift" : "") +
                           (GetKeyState(VK_CONTROL) < 0 ? " ctrl" : ""));
    }
    void OnLButtonDown(UINT nFlags, CPoint point) { m_events.push_back(Mouse("down", nFlags, point)); }
    void OnLButtonUp(UINT nFlags, CPoint point) { m_events.push_back(Mouse("up", nFlags, point)); }
    void OnLButtonDblClk(UINT nFlags, CPoint point) { m_events.push_back(Mouse("double", nFlags, point)); }
    void OnMouseMove(UINT nFlags, CPoint point) { m_events.push_back(Mouse("move", nFlags, point)); }
    void OnTimer(UINT_PTR nIDEvent) {
        m_events.push_back("timer " + std::to_string(nIDEvent));
        if (++m_nTicks == 3) KillTimer(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()

private:
    int m_nTicks = 0;
};
BEGIN_MESSAGE_MAP(CInputView, CScrollView)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
END_MESSAGE_MAP()

// A view with no input handlers of its own.
class CPlainView : public CScrollView {
public:
    void OnDraw(CDC*) override {}
};

template <class View> QAbstractScrollArea* Show(View& view) {
    view.Create(nullptr, nullptr);
    QAbstractScrollArea* pArea = view.GetScrollArea();
    pArea->resize(200, 100);
    pArea->show();
    pArea->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(pArea));
    return pArea;
}

TEST(FrameworkInput, KeysReachTheHandlerWithTheirModifiers) {
    CInputView view;
    QAbstractScrollArea* pArea = Show(view);
    QTest::keyClick(pArea, Qt::Key_Down);
    QTest::keyClick(pArea, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(pArea, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(pArea, Qt::Key_PageDown);
    QTest::keyClick(pArea, Qt::Key_A);
    QTest::keyClick(pArea, Qt::Key_F3);
    // The modifier keys come too, as keys of their own.
    EXPECT_EQ(view.m_events, (std::vector<std::string>{"key 40", "key 17", "key 35 ctrl", "key 16",
                                                       "key 37 shift", "key 34", "key 65", "key 114"}));
    // The handler decides: the keys did not scroll the view as well.
    view.SetScrollSizes(MM_TEXT, CSize(1000, 5000));
    QTest::keyClick(pArea, Qt::Key_Down);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
}

TEST(FrameworkInput, LeftButtonDragAndDoubleClick) {
    CInputView view;
    QAbstractScrollArea* pArea = Show(view);
    QWidget* pViewport = pArea->viewport();
    QTest::mousePress(pViewport, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(pViewport, QPoint(30, 40));
    // Outside the view the pointer still belongs to the drag.
    QTest::mouseMove(pViewport, QPoint(-5, 300));
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, QPoint(-5, 300));
    // A double-click: the desktop makes the second press a double-click.
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
    QTest::mouseDClick(pViewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
    QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
    EXPECT_EQ(view.m_events, (std::vector<std::string>{"down 10,20 L", "move 30,40 L", "move -5,300 L",
                                                       "up -5,300", "down 7,8 L shift", "up 7,8 shift",
                                                       "double 7,8 L shift", "up 7,8 shift"}));
}

TEST(FrameworkInput, OnScrollTakesTheStepsOfSetScrollSizes) {
    CInputView view;
    Show(view);
    view.SetScrollSizes(MM_TEXT, CSize(1000, 5000), CSize(150, 80), CSize(7, 16));
    struct Step {
        BYTE nHorizontal, nVertical;
        CPoint expected;
    };
    const Step steps[] = {
        {0xFF, SB_LINEDOWN, CPoint(0, 16)},
        {0xFF, SB_LINEDOWN, CPoint(0, 32)},
        {0xFF, SB_PAGEDOWN, CPoint(0, 112)},
        {0xFF, SB_LINEUP, CPoint(0, 96)},
        {SB_LINERIGHT, 0xFF, CPoint(7, 96)},
        {SB_PAGERIGHT, SB_PAGEUP, CPoint(157, 16)},
        {SB_RIGHT, SB_BOTTOM,
         CPoint(1000 - view.GetScrollArea()->viewport()->width(),
                5000 - view.GetScrollArea()->viewport()->height())},
        {SB_LEFT, 0xFF, CPoint(0, 5000 - view.GetScrollArea()->viewport()->height())},
        {0xFF, SB_TOP, CPoint(0, 0)},
    };
    for (const Step& step : steps) {
        view.OnScroll(MAKEWORD(step.nHorizontal, step.nVertical));
        EXPECT_EQ(view.GetScrollPosition(), step.expected)
            << int(step.nHorizontal) << " " << int(step.nVertical);
    }
    EXPECT_FALSE(view.OnScroll(MAKEWORD(0xFF, SB_LINEUP))); // already at the top
    EXPECT_TRUE(view.OnScroll(MAKEWORD(0xFF, SB_THUMBTRACK), 123));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 123));
}

// Without a key handler the arrow and page keys scroll by the steps, as the scroll bars do.
TEST(FrameworkInput, ViewWithoutKeyHandlerScrollsWithArrowAndPageKeys) {
    CPlainView view;
    QAbstractScrollArea* pArea = Show(view);
    view.SetScrollSizes(MM_TEXT, CSize(1000, 5000), CSize(150, 80), CSize(7, 16));
    QTest::keyClick(pArea, Qt::Key_Down);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 16));
    QTest::keyClick(pArea, Qt::Key_PageDown);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 96));
}

TEST(FrameworkInput, TimerTicksUntilKilledAndGoesWithItsWindow) {
    CInputView view;
    Show(view);
    EXPECT_EQ(view.SetTimer(7, 5), UINT_PTR(7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.m_events.size() >= 3; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(view.m_events, (std::vector<std::string>{"timer 7", "timer 7", "timer 7"}));
    EXPECT_FALSE(view.KillTimer(7)); // the handler killed it already
    {
        CInputView gone;
        Show(gone);
        gone.SetTimer(1, 1);
    } // its widget is deleted later; a tick meanwhile finds no window
    QTest::qWait(30);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    CTestApp app;
    int nResult = RUN_ALL_TESTS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return nResult;
}
