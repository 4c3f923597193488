// The menu bar with and without a document window (captions and order exactly), the popup menu,
// the keys of the accelerator table and the prompts in the status bar.
#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

using namespace VuxTest;

namespace {

// One line per visible item: two spaces of indent per level, "-" for a separator.
void Outline(const QList<QAction*>& actions, int nDepth, QStringList& lines) {
    // Hidden actions are skipped, so the outline matches what the user sees. A submenu adds its
    // title and then recurses one level deeper: "ﾃﾞｰﾀ(&D)" has no indent, "文字コード変換" has two
    // spaces, and "JIS->Shift_JIS" has four.
    for (QAction* pAction : actions) {
        if (!pAction->isVisible()) continue;
        const QString indent(nDepth * 2, ' ');
        if (pAction->isSeparator()) {
            lines << indent + "-";
        } else if (QMenu* pMenu = pAction->menu()) {
            lines << indent + pMenu->title();
            Outline(pMenu->actions(), nDepth + 1, lines);
        } else {
            lines << indent + pAction->text();
        }
    }
}

// Starts at depth 0 from the main window's menu bar, so the top-level titles carry no indent, as
// in the expected tables.
QStringList MenuBarOutline() {
    QStringList lines;
    Outline(MainFrame()->GetMainWindow()->menuBar()->actions(), 0, lines);
    return lines;
}

// Turns the UTF-8 literals of the expected tables into a QStringList, so they compare element by
// element with what Outline produces.
QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* psz : lines)
        list << QString::fromUtf8(psz);
    return list;
}

// Matches the whole title, mnemonic included, against each top-level menu of the bar. It returns
// nullptr when no such menu is present at the moment, for example when no document is open.
QMenu* TopMenu(const char* pszTitle) {
    for (QAction* pAction : MainFrame()->GetMainWindow()->menuBar()->actions())
        if (pAction->menu() && pAction->menu()->title() == QString::fromUtf8(pszTitle))
            return pAction->menu();
    return nullptr;
}

// Searches depth-first and returns the first action whose text matches exactly, at any depth. An
// item's text includes its tab and shortcut, so callers pass "すべて選択(&Aｽ)\tCtrl+A" whole.
QAction* FindItem(QMenu* pMenu, const char* pszText) {
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->text() == QString::fromUtf8(pszText)) return pAction;
        if (pAction->menu())
            if (QAction* pFound = FindItem(pAction->menu(), pszText)) return pFound;
    }
    return nullptr;
}

// The bar while no document window is open: only file, view and help menus.
const QStringList kFrameMenu = Lines({
    "ﾌｧｲﾙ(&Fﾌ)",
    "  新規作成(&Nｼ)\tCtrl+N",
    "  開く(&Oﾋ)...\tCtrl+O",
    "  -",
    "  プリンタの設定(&Rﾌ)...",
    "  -",
    "  以前開いたファイル",
    "  -",
    "  終了(&Xﾘ)",
    "表示(&Vﾋ)",
    "  ツールバー(&Tﾊ)",
    "  ステータス バー(&Sｽ)",
    "ﾍﾙﾌﾟ(&Hﾍ)",
    "  バージョン情報(&Aﾊ)...",
});

// The bar while a document window is open. The comparison is exact, so any change to order,
// captions, shortcuts shown or separators breaks it.
const QStringList kDocumentMenu = Lines({
    "ﾌｧｲﾙ(&Fﾌ)",
    "  新規作成(&Nｼ)\tCtrl+N",
    "  開く(&Oﾋ)...\tCtrl+O",
    "  閉じる(&Cﾄ)",
    "  上書き保存(&Sｳ)\tCtrl+S",
    "  名前を付けて保存(&Aﾅ)...",
    "  -",
    "  印刷(&Pｲ)...\tCtrl+P",
    "  印刷プレビュー(&Vﾚ)",
    "  プリンタの設定(&Rﾌ)...",
    "  -",
    "  以前開いたファイル",
    "  -",
    "  終了(&Xﾘ)",
    "編集(&Eｼ)",
    "  アンドゥ(&Uｱ)\tCtrl+Z",
    "  -",
    "  切り取り(&Tｷ)\tCtrl+X",
    "  コピー(&Cｺ)\tCtrl+C",
    "  貼り付け(&Pﾊ)\tCtrl+V",
    "  -",
    "  すべて選択(&Aｽ)\tCtrl+A",
    "  -",
    "  検索(&Fｹ)...\tCtrl+F",
    "  次を検索(&Nﾂ)\tF3",
    "  前を検索(&Vﾏ)\tShift+F3",
    "表示(&Vﾋ)",
    "  元のデータ",
    "  変換済みデータ",
    "  -",
    "  ツールバー(&Tﾊ)",
    "  ステータス バー(&Sｽ)",
    "ﾃﾞｰﾀ(&D)",
    "  文字コード変換",
    "    JIS->Shift_JIS",
    "    EUC->Shift_JIS",
    "  ESCを復元",
    "  再デコード",
    "    Quoted-printable",
    "    URLエンコード",
    "  メール全体をデコード",
    "  デコード候補…",
    "ﾂｰﾙ(&T)",
    "  オプション(&O)",
    "ｳｨﾝﾄﾞｳ(&Wｳ)",
    "  新しいウィンドウを開く(&Nｱ)",
    "  重ねて表示(&Cｶ)",
    "  並べて表示(&Tﾅ)",
    "  アイコンの整列(&Aｾ)",
    "ﾍﾙﾌﾟ(&Hﾍ)",
    "  ヘルプ...\tF1",
    "  バージョン情報(&Aﾊ)...",
    "  作者のホームページへ",
});

// The popup's top level begins at the edit menu and has no file or window menu. Its 再デコード line has
// no items listed under it, unlike the bar's, where Quoted-printable and URLエンコード follow.
const QStringList kPopupMenu = Lines({
    "編集(&Eｼ)",
    "  アンドゥ(&Uｱ)\tCtrl+Z",
    "  -",
    "  切り取り(&Tｷ)\tCtrl+X",
    "  コピー(&Cｺ)\tCtrl+C",
    "  貼り付け(&Pﾊ)\tCtrl+V",
    "  -",
    "  すべて選択(&Aｽ)\tCtrl+A",
    "  -",
    "  検索(&Fｹ)...\tCtrl+F",
    "  次を検索(&Nﾂ)\tF3",
    "  前を検索(&Vﾏ)\tShift+F3",
    "表示(&Vﾋ)",
    "  元のデータ",
    "  変換済みデータ",
    "  -",
    "  ツールバー(&Tﾊ)",
    "  ステータス バー(&Sｽ)",
    "ﾃﾞｰﾀ(&D)",
    "  文字コード変換",
    "    JIS->Shift_JIS",
    "    EUC->Shift_JIS",
    "  ESCを復元",
    "  再デコード",
    "  メール全体をデコード",
    "  デコード候補…",
    "ﾂｰﾙ(&T)",
    "  オプション(&O)",
    "ﾍﾙﾌﾟ(&Hﾍ)",
    "  バージョン情報(&Aﾊ)...",
    "  作者のホームページへ",
});

} // namespace

class MenusTest : public AppFixture {};

TEST_F(MenusTest, MenuBarWithoutAndWithADocument) {
    EXPECT_EQ(MenuBarOutline(), kFrameMenu);
    // The recent-file placeholder stays grey while the list is empty.
    QAction* pRecent = FindItem(TopMenu("ﾌｧｲﾙ(&Fﾌ)"), "以前開いたファイル");
    ASSERT_NE(pRecent, nullptr);
    EXPECT_FALSE(pRecent->isEnabled());

    // Opening a document switches the bar to the document menu, and closing every document
    // switches it back to the frame menu.
    NewDocument();
    EXPECT_EQ(MenuBarOutline(), kDocumentMenu);
    CloseAllDocuments();
    EXPECT_EQ(MenuBarOutline(), kFrameMenu);
}

TEST_F(MenusTest, AcceleratorTable) {
    const struct {
        UINT nID;
        std::vector<QKeySequence> keys;
    } rows[] = {
        {ID_FILE_NEW, {QKeySequence("Ctrl+N")}},
        {ID_FILE_OPEN, {QKeySequence("Ctrl+O")}},
        {ID_FILE_SAVE, {QKeySequence("Ctrl+S")}},
        {ID_FILE_PRINT, {QKeySequence("Ctrl+P")}},
        {ID_EDIT_UNDO, {QKeySequence("Ctrl+Z"), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {ID_EDIT_CUT, {QKeySequence("Ctrl+X"), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {ID_EDIT_COPY, {QKeySequence("Ctrl+C"), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {ID_EDIT_PASTE, {QKeySequence("Ctrl+V"), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {ID_NEXT_PANE, {QKeySequence(Qt::Key_F6)}},
        {ID_PREV_PANE, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
        {ID_EDIT_SELECT_ALL_TEXT, {QKeySequence("Ctrl+A")}},
        {ID_EDIT_FIND_TEXT, {QKeySequence("Ctrl+F")}},
        {ID_EDIT_FIND_NEXT, {QKeySequence(Qt::Key_F3)}},
        {ID_EDIT_FIND_PREVIOUS, {QKeySequence(Qt::SHIFT | Qt::Key_F3)}},
    };
    for (const auto& row : rows) {
        QAction* pAction = MainFrame()->GetCommandAction(row.nID);
        ASSERT_NE(pAction, nullptr) << row.nID;
        QList<QKeySequence> keys = pAction->shortcuts();
        // Requiring the same count and every listed key means an extra key fails the test as
        // surely as a missing one. Ctrl+Z alone would not satisfy ID_EDIT_UNDO, which also needs
        // Alt+Backspace.
        EXPECT_EQ(keys.size(), static_cast<qsizetype>(row.keys.size())) << row.nID;
        for (const QKeySequence& key : row.keys)
            EXPECT_TRUE(keys.contains(key)) << row.nID << " " << key.toString().toStdString();
    }
    // F1 is a caption only, and the program's own commands of old have no keys.
    for (UINT nID :
         {ID_HELP_INDEX, ID_VIEW_ORIGINAL, ID_VIEW_CONVERTED, ID_HELP_AUTHOR_PAGE, ID_DATA_JIS2SJIS,
          ID_DATA_EUC2SJIS, ID_DATA_RESTORE_ESC, ID_TOOL_OPTIONS, ID_DATA_REDECODE_QP, ID_DATA_REDECODE_URL,
          ID_DATA_DECODE_MAIL, ID_DATA_DECODE_CANDIDATES})
        EXPECT_TRUE(MainFrame()->GetCommandAction(nID)->shortcuts().isEmpty()) << nID;
}

// Shift+Insert pastes as Ctrl+V does: the key reaches the command through the shared action.
TEST_F(MenusTest, ShiftInsertPastes) {
    CVuxDoc* pDoc = NewDocument();
    QMainWindow* pMain = MainFrame()->GetMainWindow();
    pMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pMain));
    // The clipboard holds an LF line end. The check below expects "pasted\r\n", so the paste must
    // turn LF into CR LF.
    QGuiApplication::clipboard()->setText("pasted\n");
    ProcessEvents(20);

    // The key goes to the main window, not the view, so it can only reach the paste through the
    // action's shortcut.
    QTest::keyClick(pMain, Qt::Key_Insert, Qt::ShiftModifier);
    ProcessEvents(20);
    // m_list[0] is the list the paste fills. It must hold exactly the one pasted line.
    ASSERT_EQ(pDoc->m_list[0].GetCount(), 1);
    EXPECT_EQ(pDoc->m_list[0].GetHead(), "pasted\r\n");
    EXPECT_TRUE(pDoc->IsModified());
}

// A highlighted item shows its prompt; 32771 to 32773 have none; the idle text comes back.
TEST_F(MenusTest, PromptsInTheStatusBar) {
    NewDocument();
    QMenu* pData = TopMenu("ﾃﾞｰﾀ(&D)");
    QMenu* pView = TopMenu("表示(&Vﾋ)");
    QMenu* pEdit = TopMenu("編集(&Eｼ)");
    ASSERT_NE(pEdit, nullptr);
    ASSERT_NE(pData, nullptr);
    ASSERT_NE(pView, nullptr);
    CStatusBar& bar = MainFrame()->m_wndStatusBar;

    const struct {
        QMenu* pMenu;
        const char* pszItem;
        const char* pszPrompt;
    } cases[] = {
        {pView, "元のデータ", "元のデータを表示"},
        {pView, "変換済みデータ", "変換済みのデータを表示します"},
        {pData, "ESCを復元", ""},
        {pData, "JIS->Shift_JIS", ""},
        {pData, "URLエンコード", "URLエンコードとみなしてデコードします"},
        {pData, "メール全体をデコード", "元のデータをメール全体としてデコードします"},
        {pData, "デコード候補…", "元のデータのデコード候補を並べて選びます"},
        {pView, "ツールバー(&Tﾊ)", "ﾂｰﾙﾊﾞｰの表示または非表示"},
        {pEdit, "すべて選択(&Aｽ)\tCtrl+A", "表示中のデータをすべて選択します"},
        {pEdit, "検索(&Fｹ)...\tCtrl+F", "表示中のデータから文字列を探します"},
    };
    for (const auto& c : cases) {
        QAction* pItem = FindItem(c.pMenu, c.pszItem);
        ASSERT_NE(pItem, nullptr) << c.pszItem;
        // The hovered signal is emitted directly instead of moving the mouse. The prompt is then
        // read at once, so the status bar must change during the emit. An empty expected prompt
        // means the pane must be blank, not keep the previous item's text.
        emit c.pMenu->hovered(pItem);
        EXPECT_STREQ(bar.GetPaneText(0).GetString(), c.pszPrompt) << c.pszItem;
    }
    // Hiding the menu must bring back the idle text. Events are processed before the check.
    emit pView->aboutToHide();
    ProcessEvents(20);
    EXPECT_STREQ(bar.GetPaneText(0).GetString(), "ﾚﾃﾞｨ");
}

// A right click opens menu 103's "Sub" with its top-left corner at the pointer, greyed by the
// same rules; a command chosen there reaches the view.
TEST_F(MenusTest, PopupMenuAtThePointer) {
    CVuxDoc* pDoc = NewDocument();
    CVuxView* pView = ActiveView();
    // Both lists get a line, so both view choices have data when the popup is built.
    SetLines(pDoc, 0, {"a\r\n"});
    SetLines(pDoc, 1, {"A\r\n"});
    QWidget* pViewport = pView->GetScrollArea()->viewport();
    const QPoint click(40, 30);

    QStringList outline;
    QPoint shownAt;
    // Each flag starts at the opposite of its expected value, so a popup that never appears fails
    // these checks instead of passing by default.
    bool bOriginalEnabled = true, bConvertedEnabled = false, bUndoEnabled = true;
    QTimer poll;
    // The timer polls until a popup is active. It then stops itself so the popup is read only
    // once, records its place, outline and enabled states, chooses 変換済みデータ and closes it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* pPopup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pPopup) return;
        poll.stop();
        shownAt = pPopup->pos();
        Outline(pPopup->actions(), 0, outline);
        bOriginalEnabled = FindItem(pPopup, "元のデータ")->isEnabled();
        bConvertedEnabled = FindItem(pPopup, "変換済みデータ")->isEnabled();
        bUndoEnabled = FindItem(pPopup, "アンドゥ(&Uｱ)\tCtrl+Z")->isEnabled();
        // Choosing the converted list from the popup must reach the view, which the m_nDisplay
        // check of 1 confirms.
        FindItem(pPopup, "変換済みデータ")->trigger();
        pPopup->close();
    });
    poll.start(20);
    QTest::mouseClick(pViewport, Qt::RightButton, {}, click);
    ProcessEvents(20);

    EXPECT_EQ(outline, kPopupMenu);
    // The popup's top-left corner must sit exactly at the clicked point mapped to global
    // coordinates.
    EXPECT_EQ(shownAt, pViewport->mapToGlobal(click));
    EXPECT_FALSE(bOriginalEnabled);
    EXPECT_TRUE(bConvertedEnabled);
    EXPECT_FALSE(bUndoEnabled);
    EXPECT_EQ(pView->m_nDisplay, 1);
}
