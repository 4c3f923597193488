// The view's command surface: every enable rule in the states that matter, the display switches
// with two windows, the walk guard, the bar toggles, the keys that do nothing, help and print
// setup, and the window commands.
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

using namespace VuxTest;

namespace {

struct Rule {
    UINT nID;
    const char* pszName;
    bool bEnabled;
};

void ExpectStates(std::initializer_list<Rule> rules, const char* pszState) {
    for (const Rule& rule : rules)
        EXPECT_EQ(IsEnabled(rule.nID), rule.bEnabled) << rule.pszName << " in state: " << pszState;
}

} // namespace

class ViewCommandsTest : public AppFixture {};

// With no document window, the frame's and the application's own rules apply.
TEST_F(ViewCommandsTest, NoDocumentOpen) {
    ASSERT_EQ(ActiveView(), nullptr);
    ExpectStates({{ID_FILE_NEW, "New", true},
                  {ID_FILE_OPEN, "Open", true},
                  {ID_FILE_PRINT_SETUP, "Print setup", true},
                  {ID_APP_ABOUT, "About", true},
                  {ID_APP_EXIT, "Exit", true},
                  {ID_VIEW_TOOLBAR, "tool bar", true},
                  {ID_VIEW_STATUS_BAR, "status bar", true},
                  {ID_FILE_SAVE, "Save", false},
                  {ID_EDIT_CUT, "Cut", false},
                  {ID_EDIT_COPY, "Copy", false},
                  {ID_EDIT_PASTE, "Paste", false},
                  {ID_FILE_PRINT, "Print", false}},
                 "no document");
    // The tool bar's buttons are the same actions, kept up to date.
    MainFrame()->UpdateCommandActions();
    EXPECT_FALSE(MainFrame()->GetCommandAction(ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(MainFrame()->GetCommandAction(ID_EDIT_PASTE)->isEnabled());
    EXPECT_TRUE(MainFrame()->GetCommandAction(ID_FILE_NEW)->isEnabled());
}

TEST_F(ViewCommandsTest, EmptyDocument) {
    NewDocument();
    ExpectStates({{ID_VIEW_ORIGINAL, "show original", false},
                  {ID_VIEW_CONVERTED, "show converted", false},
                  {ID_EDIT_COPY, "Copy", false},
                  {ID_EDIT_CUT, "Cut", false},
                  {ID_FILE_SAVE, "Save", false},
                  {ID_FILE_SAVE_AS, "Save as", false},
                  {ID_EDIT_PASTE, "Paste", true},
                  {ID_TOOL_OPTIONS, "Options", true},
                  {ID_HELP_AUTHOR_PAGE, "home page", true},
                  {ID_EDIT_UNDO, "Undo", false},
                  {ID_FILE_OPEN, "Open", true}, // a file opens in a window of its own
                  {ID_FILE_PRINT, "Print", false},
                  {ID_FILE_PRINT_PREVIEW, "Print preview", false},
                  {ID_FILE_PRINT_SETUP, "Print setup", false},
                  {ID_APP_ABOUT, "About", true},
                  {ID_FILE_NEW, "New", true},
                  {ID_FILE_CLOSE, "Close", true}},
                 "empty document");
}

// At most one of the two display switches is enabled: the one for the list not shown, when that
// list holds lines.
TEST_F(ViewCommandsTest, DisplaySwitchesFollowTheShownListAndTheOther) {
    CVuxDoc* pDoc = NewDocument();
    CVuxView* pView = ActiveView();
    SetLines(pDoc, 0, {"a=\r\n", "b\r\n"});
    SetLines(pDoc, 1, {"ab\r\n"});

    ExpectStates({{ID_VIEW_ORIGINAL, "show original", false},
                  {ID_VIEW_CONVERTED, "show converted", true},
                  {ID_EDIT_COPY, "Copy", true},
                  {ID_EDIT_CUT, "Cut", true},
                  {ID_FILE_SAVE, "Save", true},
                  {ID_FILE_SAVE_AS, "Save as", true}},
                 "original shown");
    pDoc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(Send(ID_VIEW_CONVERTED));
    EXPECT_EQ(pView->m_nDisplay, 1);
    EXPECT_EQ(pView->m_nLineCount, 1); // every view recomputed for its shown list
    EXPECT_FALSE(pDoc->IsModified());
    ExpectStates({{ID_VIEW_ORIGINAL, "show original", true}, {ID_VIEW_CONVERTED, "show converted", false}},
                 "converted shown");
    ASSERT_TRUE(Send(ID_VIEW_ORIGINAL));
    EXPECT_EQ(pView->m_nDisplay, 0);
    EXPECT_EQ(pView->m_nLineCount, 2);

    // The other list empty: no switch at all.
    SetLines(pDoc, 1, {});
    ExpectStates({{ID_VIEW_ORIGINAL, "show original", false}, {ID_VIEW_CONVERTED, "show converted", false}},
                 "converted list empty");
    pView->m_nDisplay = 1;
    ExpectStates({{ID_VIEW_ORIGINAL, "show original", true},
                  {ID_VIEW_CONVERTED, "show converted", false},
                  {ID_EDIT_COPY, "Copy", false},
                  {ID_FILE_SAVE, "Save", false}},
                 "empty converted list shown");
}

// Two windows on one document: each keeps its own choice, both are recomputed, and the rules
// follow the active window.
TEST_F(ViewCommandsTest, TwoViewsOfOneDocument) {
    CVuxDoc* pDoc = NewDocument();
    CVuxView* pFirst = ActiveView();
    SetLines(pDoc, 0, {"1\r\n", "2\r\n", "3\r\n"});
    SetLines(pDoc, 1, {"x\r\n"});
    CVuxView* pSecond = NewWindow();
    ASSERT_NE(pSecond, pFirst);
    ASSERT_EQ(ViewsOf(pDoc).size(), 2u);

    ASSERT_TRUE(Send(ID_VIEW_CONVERTED)); // the second window is active
    EXPECT_EQ(pSecond->m_nDisplay, 1);
    EXPECT_EQ(pFirst->m_nDisplay, 0);
    EXPECT_EQ(pSecond->m_nLineCount, 1);
    EXPECT_EQ(pFirst->m_nLineCount, 3);
    ExpectStates({{ID_VIEW_ORIGINAL, "show original", true}, {ID_VIEW_CONVERTED, "show converted", false}},
                 "second window, converted");

    Activate(pFirst);
    ASSERT_EQ(ActiveView(), pFirst);
    ExpectStates({{ID_VIEW_ORIGINAL, "show original", false}, {ID_VIEW_CONVERTED, "show converted", true}},
                 "first window, original");
}

// While a loop walks a document's lists, the commands that change them are greyed and refused.
TEST_F(ViewCommandsTest, ListChangingCommandsWaitForAWalk) {
    CVuxDoc* pDoc = NewDocument();
    SetLines(pDoc, 0, {"a=\r\n", "b\r\n"});
    SetLines(pDoc, 1, {"ab\r\n"});
    {
        CListWalkGuard guard(pDoc);
        ExpectStates({{ID_EDIT_PASTE, "Paste", false},
                      {ID_EDIT_CUT, "Cut", false},
                      {ID_DATA_JIS2SJIS, "JIS", false},
                      {ID_DATA_EUC2SJIS, "EUC", false},
                      {ID_DATA_RESTORE_ESC, "ESC", false},
                      {ID_DATA_REDECODE_QP, "re-decode QP", false},
                      {ID_DATA_REDECODE_URL, "re-decode URL", false},
                      {ID_DATA_DECODE_MAIL, "whole mail", false},
                      {ID_DATA_DECODE_CANDIDATES, "decode candidates", false},
                      {ID_EDIT_COPY, "Copy", true},
                      {ID_FILE_SAVE, "Save", true},
                      {ID_VIEW_CONVERTED, "show converted", true}},
                     "walked");
        EXPECT_FALSE(Send(ID_DATA_REDECODE_QP));
        EXPECT_EQ(pDoc->m_list[1].GetCount(), 1);
        EXPECT_EQ(pDoc->m_list[1].GetHead(), "ab\r\n");
    }
    ExpectStates({{ID_EDIT_PASTE, "Paste", true}, {ID_DATA_REDECODE_QP, "re-decode QP", true}}, "walk over");
}

// F6, Shift+F6 and Alt+Backspace reach greyed commands: nothing happens.
TEST_F(ViewCommandsTest, PaneKeysAndUndoDoNothing) {
    CVuxDoc* pDoc = NewDocument();
    CVuxView* pFirst = ActiveView();
    NewWindow();
    CVuxView* pActive = ActiveView();
    ASSERT_NE(pActive, pFirst);
    for (UINT nID : {ID_NEXT_PANE, ID_PREV_PANE, ID_EDIT_UNDO}) {
        EXPECT_FALSE(IsEnabled(nID)) << nID;
        EXPECT_FALSE(Send(nID)) << nID;
        EXPECT_EQ(ActiveView(), pActive) << nID;
    }
    EXPECT_FALSE(pDoc->IsModified());

    const QList<QKeySequence> keys = MainFrame()->GetCommandAction(ID_NEXT_PANE)->shortcuts();
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::Key_F6)));
    EXPECT_TRUE(MainFrame()
                    ->GetCommandAction(ID_PREV_PANE)
                    ->shortcuts()
                    .contains(QKeySequence(Qt::SHIFT | Qt::Key_F6)));
}

// The bar toggles hide and show their bar; the check mark follows the bar.
TEST_F(ViewCommandsTest, BarTogglesWithCheckMarks) {
    NewDocument();
    QMdiArea* pArea = MainFrame()->GetMdiArea();
    ProcessEvents(20);
    const int nTopWithBar = pArea->geometry().top();

    ASSERT_TRUE(Send(ID_VIEW_TOOLBAR));
    ProcessEvents(20);
    EXPECT_FALSE(MainFrame()->IsControlBarVisible(AFX_IDW_TOOLBAR));
    MainFrame()->UpdateCommandActions();
    EXPECT_FALSE(MainFrame()->GetCommandAction(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_LT(pArea->geometry().top(), nTopWithBar); // the document area moved up

    ASSERT_TRUE(Send(ID_VIEW_TOOLBAR));
    ProcessEvents(20);
    EXPECT_TRUE(MainFrame()->IsControlBarVisible(AFX_IDW_TOOLBAR));
    MainFrame()->UpdateCommandActions();
    EXPECT_TRUE(MainFrame()->GetCommandAction(ID_VIEW_TOOLBAR)->isChecked());

    ASSERT_TRUE(Send(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(MainFrame()->IsControlBarVisible(AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(Send(ID_VIEW_STATUS_BAR));
    EXPECT_TRUE(MainFrame()->IsControlBarVisible(AFX_IDW_STATUS_BAR));
}

// Help shows its page in a window that asks nothing; Print setup runs its dialog from the frame
// with no document.
TEST_F(ViewCommandsTest, HelpAndPrintSetupShowTheirDialogs) {
    {
        ModalWatcher watcher;
        ASSERT_TRUE(Send(ID_HELP_INDEX));
        ProcessEvents(20);
        EXPECT_EQ(watcher.Count(), 0);
        QWidget* pHelp = nullptr;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (pWidget->objectName() == "AfxHelpWindow" && pWidget->isVisible()) pHelp = pWidget;
        ASSERT_NE(pHelp, nullptr);
        pHelp->close();
    }
    {
        ModalWatcher watcher;
        ASSERT_TRUE(IsEnabled(ID_FILE_PRINT_SETUP));
        ASSERT_TRUE(Send(ID_FILE_PRINT_SETUP));
        ProcessEvents(20);
        EXPECT_EQ(watcher.Count(), 1);
    }
}

// New Window opens a second view on the same document; Cascade, Tile and Arrange work; the
// Window menu lists the open windows.
TEST_F(ViewCommandsTest, WindowCommands) {
    CVuxDoc* pDoc = NewDocument();
    NewWindow();
    CVuxDoc* pOther = NewDocument();
    ASSERT_NE(pOther, pDoc);
    QMdiArea* pArea = MainFrame()->GetMdiArea();
    ASSERT_EQ(pArea->subWindowList().size(), 3);
    EXPECT_EQ(ViewsOf(pDoc).size(), 2u);

    for (UINT nID : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
        EXPECT_TRUE(IsEnabled(nID)) << nID;
        EXPECT_TRUE(Send(nID)) << nID;
    }
    ProcessEvents(20);
    // Tiled: the three windows do not overlap.
    Send(ID_WINDOW_TILE_HORZ);
    ProcessEvents(20);
    const auto windows = pArea->subWindowList();
    for (int i = 0; i < windows.size(); ++i)
        for (int j = i + 1; j < windows.size(); ++j)
            EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry())) << i << "," << j;

    // The window list in the Window menu: one entry per window, titled like the windows.
    QMenu* pWindowMenu = nullptr;
    for (QAction* pAction : MainFrame()->GetMainWindow()->menuBar()->actions())
        if (pAction->menu() && pAction->text() == QString::fromUtf8("ｳｨﾝﾄﾞｳ(&Wｳ)"))
            pWindowMenu = pAction->menu();
    ASSERT_NE(pWindowMenu, nullptr);
    emit pWindowMenu->aboutToShow();
    QStringList listed;
    for (QAction* pAction : pWindowMenu->actions())
        if (!pAction->isSeparator() && pAction->text().startsWith('&')) listed << pAction->text();
    ASSERT_EQ(listed.size(), 3) << listed.join("|").toStdString();
    const QString title = QString::fromUtf8(pDoc->GetTitle().GetString());
    EXPECT_TRUE(listed.join("|").contains(title + ":1")) << listed.join("|").toStdString();
    EXPECT_TRUE(listed.join("|").contains(title + ":2")) << listed.join("|").toStdString();
}
