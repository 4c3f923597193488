// Start-up as the program runs it: the main frame with its title, bars and one empty document
// window "Vux1" whose view shows the welcome lines in turn.
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace VuxTest;

namespace {

// The bounding box of the pixels that differ from the background colour.
QRect InkBox(const QImage& image, QRgb background) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(Startup, OneEmptyDocumentWindowTitledVux1) {
    CMainFrame* pFrame = StartApp();
    ASSERT_NE(pFrame, nullptr);

    const QList<QMdiSubWindow*> windows = pFrame->GetMdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    CVuxDoc* pDoc = ActiveDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_STREQ(pDoc->GetTitle().GetString(), "Vux1");
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->m_list[0].GetCount(), 0);
    EXPECT_EQ(pDoc->m_list[1].GetCount(), 0);
    EXPECT_EQ(pFrame->GetMainWindow()->windowTitle(),
              QString::fromUtf8("Windows アプリケーション VUX - Vux1"));
    EXPECT_FALSE(pFrame->GetMainWindow()->windowIcon().isNull());
    EXPECT_FALSE(windows.front()->windowIcon().isNull());
}

TEST(Startup, WelcomeLinesHeldAsShiftJisBytes) {
    StartApp();
    const char* const expected[] = {
        "デコードしたいデータをCut＆Pasteで貼り付けてね",
        "細かい設定はツールメニューのオプションで指定して",
        "しかしなんですなぁ(*>*;)☆＼(--;",
    };
    ASSERT_EQ(theApp.m_welcome.GetCount(), 3);
    POSITION pos = theApp.m_welcome.GetHeadPosition();
    for (const char* pszLine : expected)
        EXPECT_EQ(theApp.m_welcome.GetNext(pos).View(), Sjis(pszLine)) << pszLine;
    // The full-width "＆" and "＼" are the two-byte characters, not ASCII.
    POSITION first = theApp.m_welcome.GetHeadPosition();
    EXPECT_NE(theApp.m_welcome.GetAt(first).View().find("\x81\x95"), std::string_view::npos);
    EXPECT_NE(theApp.m_welcome.GetTail().View().find("\x81\x5f"), std::string_view::npos);
}

// Each paint of an empty view shows the next welcome line, centred, and after the third the
// first comes back.
TEST(Startup, EmptyViewShowsWelcomeLinesInTurnCentred) {
    StartApp();
    CVuxView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    pView->m_posWelcome = nullptr;

    POSITION second = theApp.m_welcome.GetHeadPosition();
    theApp.m_welcome.GetNext(second);
    POSITION third = second;
    theApp.m_welcome.GetNext(third);
    const POSITION after[] = {second, third, nullptr, second};

    QImage images[4];
    for (int i = 0; i < 4; ++i) {
        images[i] = Render(pView);
        EXPECT_EQ(pView->m_posWelcome, after[i]) << "paint " << i;
    }
    // The first and the fourth paint draw the same line; the second and third differ from it.
    EXPECT_EQ(images[0], images[3]);
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);

    for (int i = 0; i < 3; ++i) {
        const QImage& image = images[i];
        const QRect ink = InkBox(image, qRgb(255, 255, 255));
        ASSERT_FALSE(ink.isEmpty()) << "paint " << i << " drew nothing";
        // Centred: the text's middle within a few pixels of the client area's middle.
        EXPECT_NEAR(ink.center().x(), image.width() / 2, 4) << "paint " << i;
        EXPECT_NEAR(ink.center().y(), image.height() / 2, 4) << "paint " << i;
        // In the default text colour, black, on the white background.
        EXPECT_TRUE(image.pixelColor(ink.center()).isValid());
        bool bBlack = false;
        for (int y = ink.top(); y <= ink.bottom() && !bBlack; ++y)
            for (int x = ink.left(); x <= ink.right() && !bBlack; ++x)
                bBlack = (image.pixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_TRUE(bBlack) << "paint " << i;
    }
}

TEST(Startup, ToolBarFixedAtTopWithTenEntriesTippedByTheirPrompts) {
    CMainFrame* pFrame = StartApp();
    QToolBar* pBar = pFrame->m_wndToolBar.GetToolBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_FALSE(pBar->isMovable());
    EXPECT_FALSE(pBar->isFloatable());
    EXPECT_EQ(pFrame->GetMainWindow()->toolBarArea(pBar), Qt::TopToolBarArea);

    const UINT expected[] = {ID_FILE_NEW,  ID_FILE_OPEN,  ID_FILE_SAVE, ID_SEPARATOR,  ID_EDIT_CUT,
                             ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT};
    const QList<QAction*> actions = pBar->actions();
    ASSERT_EQ(actions.size(), 10);
    for (int i = 0; i < 10; ++i) {
        if (expected[i] == ID_SEPARATOR) {
            EXPECT_TRUE(actions[i]->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(actions[i], pFrame->GetCommandAction(expected[i])) << i;
        auto* pButton = qobject_cast<QToolButton*>(pBar->widgetForAction(actions[i]));
        ASSERT_NE(pButton, nullptr) << i;
        EXPECT_FALSE(pButton->icon().isNull()) << i;
        EXPECT_EQ(pButton->toolTip(), AfxLoadPrompt(expected[i])) << i;
        EXPECT_FALSE(pButton->toolTip().isEmpty()) << i;
    }
    auto* pNew = qobject_cast<QToolButton*>(pBar->widgetForAction(actions[0]));
    EXPECT_EQ(pNew->toolTip(), QString::fromUtf8("新規にﾌｧｲﾙを作成"));
}

TEST(Startup, StatusBarIdleTextAndIndicators) {
    CMainFrame* pFrame = StartApp();
    EXPECT_STREQ(pFrame->m_wndStatusBar.GetPaneText(0).GetString(), "ﾚﾃﾞｨ");
    // The list pane names the first document's list as the program starts, no command run.
    EXPECT_STREQ(pFrame->m_wndStatusBar.GetPaneText(1).GetString(), "元のデータ  0 行");
    // Without the X keyboard extension the key states are unknown, and no indicator is lit; the
    // list pane beside them keeps its text when they are read again.
    if (QGuiApplication::platformName() == "offscreen") {
        pFrame->m_wndStatusBar.UpdateIndicators();
        for (int i = 2; i <= 5; ++i)
            EXPECT_TRUE(pFrame->m_wndStatusBar.GetPaneText(i).IsEmpty()) << i;
        EXPECT_STREQ(pFrame->m_wndStatusBar.GetPaneText(1).GetString(), "元のデータ  0 行");
    }
}

// A long prompt in the message pane is cut off at the panes beside it: the list pane keeps the
// width of its text however narrow the window (a menu's prompt at scale 2 cut "変換済みデータ").
// Last of the start-up tests, as it narrows the window and changes the status bar.
TEST(Startup, LongPromptLeavesTheListPaneWhole) {
    CMainFrame* pFrame = StartApp();
    QStatusBar* pBar = pFrame->m_wndStatusBar.GetStatusBar();
    ASSERT_NE(pBar, nullptr);
    const QString paneText = QString::fromUtf8(pFrame->m_wndStatusBar.GetPaneText(1).GetString());
    QLabel* pPane = nullptr;
    for (QLabel* pLabel : pBar->findChildren<QLabel*>())
        if (pLabel->text() == paneText) pPane = pLabel;
    ASSERT_NE(pPane, nullptr);
    const QSize old = pFrame->GetMainWindow()->size();
    pFrame->SetMessageText(
        "選択した範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存します。選択した範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存します");
    pFrame->GetMainWindow()->resize(420, old.height());
    // Checked once the status bar has the window's new width, which may come late on a busy machine.
    const int nNeeded = pPane->fontMetrics().horizontalAdvance(paneText);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pBar->width() <= 420 && pPane->contentsRect().width() >= nNeeded; }, 5000))
        << "pane " << pPane->contentsRect().width() << " of " << nNeeded << " px, window "
        << pFrame->GetMainWindow()->width() << " wide";
    pFrame->SetMessageText(nullptr);
    pFrame->GetMainWindow()->resize(old);
    ProcessEvents(50);
}
