// The window layer driven by a tiny program of its own: command routing and greying, the shared
// actions, out of memory at dispatch, documents (save prompt, atomic save, failed save and open),
// recent files in the profile, the message pump and the list-walk guard.
#include "Framework.h"

#include "Archive.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <new>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Command ids of the test program. ID_ROUTE_n is handled by the first n targets counted from
// the application backwards, so its first handler on the route tells the routing order.
constexpr UINT ID_ROUTE_VIEW = 0x8000;  // view, document, child frame, main frame, application
constexpr UINT ID_ROUTE_DOC = 0x8001;   // document, child frame, main frame, application
constexpr UINT ID_ROUTE_CHILD = 0x8002; // child frame, main frame, application
constexpr UINT ID_ROUTE_MAIN = 0x8003;  // main frame, application
constexpr UINT ID_ROUTE_APP = 0x8004;   // application
// No message map in this program lists this id, so no target on the route has a handler for it.
constexpr UINT ID_NO_HANDLER = 0x8010;
constexpr UINT ID_NO_UPDATE = 0x8011;     // view handler, no update handler
constexpr UINT ID_SILENT_UPDATE = 0x8012; // view handler, update handler that decides nothing
constexpr UINT ID_FLAG = 0x8013;          // enabled while g_bFlag is set
// The view's handler throws std::bad_alloc from inside command dispatch, which the out-of-memory
// test sends.
constexpr UINT ID_BAD_ALLOC = 0x8014;
constexpr UINT ID_CHANGE_LIST = 0x8015; // a list-changing command
constexpr UINT ID_WALK = 0x8016;        // walks the document's list, pumping, until told to stop
// The view's handler only sets g_bFlag, so ID_FLAG becomes enabled once command states are next
// refreshed.
constexpr UINT ID_SET_FLAG = 0x8017;

// Resource ids looked up in the Resources() tables: IDR_MAINFRAME keys the main frame's title
// string, menu and accelerators.
constexpr UINT IDR_MAINFRAME = 1;
// Keys the document type string and the menu shown while a document window is active.
constexpr UINT IDR_DOCTYPE = 10;
// Keys the one-submenu menu that the popup test loads and tracks.
constexpr UINT IDR_POPUP = 20;
constexpr UINT IDD_BAR = 30; // a dialog bar: an edit, a default button, a check box, a close button
// Control ids inside the IDD_BAR dialog template, used by the dialog bar test to find the edit and
// the check box.
constexpr int IDC_BAR_EDIT = 31;
constexpr int IDC_BAR_CHECK = 32;

// Tests compare the whole vector, so the order and count of handler calls both matter; SetUp
// clears it before each test.
std::vector<std::string> g_log;     // which targets ran a command handler
// SetUp does not clear this one; the routing test clears it before each update it checks.
std::vector<std::string> g_updates; // which targets ran an update handler
// Read by the view's update handler for ID_FLAG; SetUp resets it to false so ID_FLAG starts
// greyed.
bool g_bFlag = false;
// Ends the loop in CTestView::OnWalk when set; OnWalk resets it at the start of each walk.
bool g_bStopWalk = false;
// OnWalk schedules it at most once per walk through a zero-delay timer, so it runs from a later
// PumpOneMessage call while the walk guard is still held.
std::function<void()> g_duringWalk; // runs inside the walk's pump
std::string g_saveBytes = "saved";  // what Serialize stores
// With -1 Serialize writes all of g_saveBytes; with n >= 0 it writes the first n bytes, flushes
// and throws, so 3 with "saved" leaves "sav" written before the failure.
int g_nFailAfter = -1;              // Serialize fails after writing this many bytes

// The document class the template creates: storing writes g_saveBytes or fails on demand, loading
// appends every byte read to m_loaded.
class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    // Only appended to, so a document opened from a 10-byte file holds exactly those 10 bytes
    // afterwards.
    std::string m_loaded;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            if (g_nFailAfter >= 0) {
                ar.Write(g_saveBytes.data(), static_cast<size_t>(g_nFailAfter));
                // Flushing pushes the partial bytes out before the throw, so the failure happens
                // after some output was written; the failed-save test then checks the old file is
                // untouched.
                ar.Flush();
                // ENOSPC is the reason the failed-save test expects the error message to describe.
                throw CArchiveException(CArchiveException::genericException, ENOSPC);
            }
            ar.Write(g_saveBytes.data(), g_saveBytes.size());
        } else {
            char buf[256];
            size_t n;
            // Reads 256-byte chunks until Read returns 0; "file bytes" gives one chunk of 10 and
            // then 0, ending the loop.
            while ((n = ar.Read(buf, sizeof buf)) > 0)
                m_loaded.append(buf, n);
        }
    }

protected:
    // The document handles ID_ROUTE_VIEW and ID_ROUTE_DOC, so it answers ID_ROUTE_DOC first
    // because the view does not handle that id.
    void OnRoute(UINT) { g_log.push_back("doc"); }
    // Records that the document's update handler ran, then enables the item.
    void OnUpdateRoute(CCmdUI* pCmdUI) {
        g_updates.push_back("doc");
        pCmdUI->Enable();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_DOC, OnRoute)
ON_UPDATE_COMMAND_UI_RANGE(ID_ROUTE_VIEW, ID_ROUTE_DOC, OnUpdateRoute)
END_MESSAGE_MAP()

class CTestView : public CScrollView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}

protected:
    // The view's range covers only ID_ROUTE_VIEW, the one route id it answers before every other
    // target.
    void OnRoute(UINT) { g_log.push_back("view"); }
    void OnUpdateRoute(CCmdUI* pCmdUI) {
        g_updates.push_back("view");
        pCmdUI->Enable();
    }
    // ID_NO_UPDATE has a command handler only here and no update handler anywhere, so whether it
    // is enabled depends only on a view being present.
    void OnNoUpdate() { g_log.push_back("no update"); }
    void OnSilent() { g_log.push_back("silent"); }
    // Leaves pCmdUI untouched; the greying test expects the command to stay enabled because a
    // handler exists.
    void OnUpdateSilent(CCmdUI*) {}
    void OnFlag() { g_log.push_back("flag"); }
    // Greys ID_FLAG while g_bFlag is false and enables it once g_bFlag is true.
    void OnUpdateFlag(CCmdUI* pCmdUI) { pCmdUI->Enable(g_bFlag); }
    void OnSetFlag() { g_bFlag = true; }
    // Logs before throwing so the test can tell the handler ran even though it never returns
    // normally.
    void OnBadAlloc() {
        g_log.push_back("bad_alloc");
        throw std::bad_alloc();
    }
    void OnChangeList() { g_log.push_back("change"); }
    // Handles IDCANCEL, the id of the dialog bar's Close button, which Escape presses.
    void OnCancelCommand() { g_log.push_back("cancel"); }
    // Holds a CListWalkGuard on the document for the whole loop and pumps one message per
    // iteration, so commands, window closes and exit requests arrive while the guard is held; the
    // 400000000 bound ends the loop if nothing ever sets g_bStopWalk.
    void OnWalk() {
        CListWalkGuard guard(GetDocument());
        // Reset before the loop, so a true left over from an earlier walk cannot end this one at
        // once.
        g_bStopWalk = false;
        bool bRan = false;
        for (long i = 0; i < 400000000L && !g_bStopWalk; ++i) {
            PumpOneMessage();
            // bRan keeps the callback from being scheduled again on every later iteration of the
            // loop.
            if (!bRan && g_duringWalk) {
                bRan = true;
                // A zero-delay timer fires on a later pump inside this loop, so the callback runs
                // while the walk is still in progress.
                QTimer::singleShot(0, [] { g_duringWalk(); });
            }
        }
        // Logged after the loop, so the test can check that the walk ended last.
        g_log.push_back("walk done");
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CScrollView)
BEGIN_MESSAGE_MAP(CTestView, CScrollView)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_VIEW, OnRoute)
ON_UPDATE_COMMAND_UI_RANGE(ID_ROUTE_VIEW, ID_ROUTE_VIEW, OnUpdateRoute)
ON_COMMAND(ID_NO_UPDATE, OnNoUpdate)
ON_COMMAND(ID_SILENT_UPDATE, OnSilent)
ON_UPDATE_COMMAND_UI(ID_SILENT_UPDATE, OnUpdateSilent)
ON_COMMAND(ID_FLAG, OnFlag)
ON_UPDATE_COMMAND_UI(ID_FLAG, OnUpdateFlag)
ON_COMMAND(ID_SET_FLAG, OnSetFlag)
ON_COMMAND(ID_BAD_ALLOC, OnBadAlloc)
ON_COMMAND(ID_CHANGE_LIST, OnChangeList)
ON_COMMAND(ID_WALK, OnWalk)
ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

class CTestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChild)
protected:
    // The child frame handles ids up to ID_ROUTE_CHILD, so ID_ROUTE_CHILD reaches it after the
    // view and document pass on it.
    void OnRoute(UINT) { g_log.push_back("child"); }
    void OnUpdateRoute(CCmdUI* pCmdUI) {
        g_updates.push_back("child");
        pCmdUI->Enable();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_CHILD, OnRoute)
ON_UPDATE_COMMAND_UI_RANGE(ID_ROUTE_VIEW, ID_ROUTE_CHILD, OnUpdateRoute)
END_MESSAGE_MAP()

class CTestMain : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CTestMain)
public:
    // Its first pane, made from ID_SEPARATOR, is the one the prompt test reads for the idle text
    // and menu prompts.
    CStatusBar m_wndStatusBar;

protected:
    // Creates the base frame first; returning -1 makes frame creation fail, so LoadFrame fails,
    // InitInstance returns FALSE and main exits with 1.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
        // The count 2 passed to SetIndicators matches the length of the indicators array.
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2)) return -1;
        return 0;
    }
    // The main frame handles ids up to ID_ROUTE_MAIN, and it is the first target for ID_ROUTE_VIEW
    // when no document is open.
    void OnRoute(UINT) { g_log.push_back("main"); }
    void OnUpdateRoute(CCmdUI* pCmdUI) {
        g_updates.push_back("main");
        pCmdUI->Enable();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CTestMain, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CTestMain, CMDIFrameWnd)
ON_WM_CREATE()
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_MAIN, OnRoute)
ON_UPDATE_COMMAND_UI_RANGE(ID_ROUTE_VIEW, ID_ROUTE_MAIN, OnUpdateRoute)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    // Loads up to four recent files from the profile, registers the one document template, creates
    // and shows the main frame, then registers ID_CHANGE_LIST as the command the walk guard
    // refuses.
    BOOL InitInstance() override {
        LoadStdProfileSettings(4);
        // Ties the IDR_DOCTYPE strings and menu to the document, child frame and view classes;
        // Documents() reads this template back as the first and only one.
        AddDocTemplate(new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                             RUNTIME_CLASS(CTestView)));
        auto* pFrame = new CTestMain;
        // LoadFrame takes the main window's title, menu and accelerators from the tables stored
        // under IDR_MAINFRAME.
        if (!pFrame->LoadFrame(IDR_MAINFRAME)) return FALSE;
        // Main() reads m_pMainWnd, so every test helper depends on this assignment.
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(SW_SHOW);
        // Only the ids passed here are greyed and refused while a CListWalkGuard is held; the walk
        // test shows other commands unaffected.
        AfxSetListChangingCommands({ID_CHANGE_LIST});
        return TRUE;
    }

protected:
    // The application handles all five route ids, so ID_ROUTE_APP, which no other target handles,
    // always ends here.
    void OnRoute(UINT) { g_log.push_back("app"); }
    void OnUpdateRoute(CCmdUI* pCmdUI) {
        g_updates.push_back("app");
        pCmdUI->Enable();
    }
    DECLARE_MESSAGE_MAP()
};
// Maps ID_FILE_NEW to OnFileNew, which NewDocument reaches by sending the command through the main
// frame.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND_RANGE(ID_ROUTE_VIEW, ID_ROUTE_APP, OnRoute)
ON_UPDATE_COMMAND_UI_RANGE(ID_ROUTE_VIEW, ID_ROUTE_APP, OnUpdateRoute)
END_MESSAGE_MAP()

const CResourceTables& Resources() {
    using M = CMenuItemDef;
    // The braced groups hold strings, menus, accelerators, two empty groups and the IDD_BAR
    // dialog. ID_FLAG's string holds a prompt before the newline and a tip after it. Two
    // accelerators point at ID_FLAG. The bar's controls run left to right without overlap: the
    // label 4 to 24, the edit 26 to 126, the button 130 to 170, the check box 174 to 214, Close
    // 220 to 260.
    static const CResourceTables tables{
        {{AFX_IDS_APP_TITLE, "Test App"},
         {AFX_IDS_IDLEMESSAGE, "Ready"},
         {IDR_MAINFRAME, "Test App"},
         {IDR_DOCTYPE, "\nDoc\nTest document"},
         {ID_FLAG, "Flag prompt\nFlag tip"},
         {ID_FILE_MRU_FILE1, "Open this document"}},
        {{IDR_MAINFRAME,
          {M::Popup("&File", {M::Command(ID_FILE_NEW, "&New\tCtrl+N"), M::Separator(),
                              M::Command(ID_FILE_MRU_FILE1, "Recent file", true), M::Separator(),
                              M::Command(ID_APP_EXIT, "E&xit")})}},
         {IDR_DOCTYPE,
          {M::Popup("&File", {M::Command(ID_FILE_NEW, "&New\tCtrl+N"), M::Command(ID_FILE_CLOSE, "&Close"),
                              M::Command(ID_FILE_SAVE, "&Save"), M::Separator(),
                              M::Command(ID_FILE_MRU_FILE1, "Recent file", true)}),
           M::Popup("&Test", {M::Command(ID_ROUTE_VIEW, "View"), M::Command(ID_ROUTE_DOC, "Doc"),
                              M::Command(ID_ROUTE_CHILD, "Child"), M::Command(ID_ROUTE_MAIN, "Main"),
                              M::Command(ID_ROUTE_APP, "App"), M::Command(ID_NO_HANDLER, "None"),
                              M::Command(ID_NO_UPDATE, "No update"), M::Command(ID_SILENT_UPDATE, "Silent"),
                              M::Command(ID_FLAG, "Flag"), M::Command(ID_SET_FLAG, "Set flag"),
                              M::Command(ID_BAD_ALLOC, "Bad alloc"), M::Command(ID_CHANGE_LIST, "Change"),
                              M::Command(ID_WALK, "Walk")}),
           M::Popup("&Window",
                    {M::Command(ID_WINDOW_NEW, "&New Window"), M::Command(ID_WINDOW_CASCADE, "&Cascade")})}},
         {IDR_POPUP,
          {M::Popup("Sub", {M::Command(ID_FLAG, "Flag in popup"), M::Command(ID_NO_HANDLER, "None")})}}},
        {{IDR_MAINFRAME, {{"Ctrl+N", ID_FILE_NEW}, {"Ctrl+Shift+F", ID_FLAG}, {"Ctrl+Alt+F", ID_FLAG}}}},
        {},
        {},
        {{IDD_BAR,
          "",
          "System",
          10,
          0,
          0,
          300,
          16,
          {
              {CtlKind::StaticLeft, IDC_STATIC, "Find:", 4, 4, 20, 8},
              {CtlKind::Edit, IDC_BAR_EDIT, "", 26, 2, 100, 12, WS_TABSTOP},
              {CtlKind::DefPushButton, ID_ROUTE_VIEW, "Next", 130, 2, 40, 12, WS_TABSTOP},
              {CtlKind::AutoCheckBox, IDC_BAR_CHECK, "Case", 174, 3, 40, 10, WS_TABSTOP},
              {CtlKind::PushButton, IDCANCEL, "Close", 220, 2, 40, 12, WS_TABSTOP},
          }}},
    };
    return tables;
}

// Created in main before any test runs; every helper below dereferences it.
CTestApp* g_pApp = nullptr;

// The static_cast relies on m_pMainWnd being the CTestMain created in InitInstance.
CTestMain* Main() {
    return static_cast<CTestMain*>(g_pApp->m_pMainWnd);
}

// Three event passes, so events posted while one pass runs are still handled within this call, up
// to two levels of posting deep.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Reads only the first template, which is the only one InitInstance registers.
std::vector<CDocument*> Documents() {
    std::vector<CDocument*> docs;
    POSITION posT = g_pApp->GetFirstDocTemplatePosition();
    CDocTemplate* pTemplate = g_pApp->GetNextDocTemplate(posT);
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;)
        docs.push_back(pTemplate->GetNextDoc(pos));
    return docs;
}

// Answers every message box that opens with `answer`, keeping their texts.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox || pBox == m_pLast) return;
            m_pLast = pBox;
            texts.push_back(pBox->text());
            titles.push_back(pBox->windowTitle());
            QAbstractButton* pButton = pBox->button(m_answer);
            if (!pButton) pButton = pBox->buttons().front();
            pButton->click();
        });
        m_timer.start(5);
    }
    std::vector<QString> texts;
    std::vector<QString> titles;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
    QMessageBox* m_pLast = nullptr;
};

// A new fixture is built for each test, but the application, its main window and any documents
// outlive it, so SetUp clears what earlier tests left behind.
class FrameworkApp : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the modified flags first keeps CloseAllDocuments from stopping on a save prompt
        // that no answerer would click.
        for (CDocument* pDoc : Documents())
            pDoc->SetModifiedFlag(FALSE);
        g_pApp->CloseAllDocuments(FALSE);
        // Lets closes that were posted finish before the test body starts.
        Settle();
        g_log.clear();
        g_bFlag = false;
        g_duringWalk = nullptr;
        g_saveBytes = "saved";
        g_nFailAfter = -1;
        // Each test gets its own temporary folder through m_dir.
        ASSERT_TRUE(m_dir.isValid());
    }

    // Sends ID_FILE_NEW through the main frame's routing to the application's handler, then
    // returns the active document, or null if there is none or it is not a CTestDoc.
    CTestDoc* NewDocument() {
        Main()->SendCommand(ID_FILE_NEW);
        Settle();
        return dynamic_cast<CTestDoc*>(Main()->GetActiveDocument());
    }

    QString Path(const char* pszName) const { return m_dir.filePath(QString::fromUtf8(pszName)); }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        // Returns "<missing>" when the file cannot be opened, so a missing file never compares
        // equal to expected contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after a failed open.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

// For each route id exactly one update handler and one command handler run, the first target on
// the route that has one; for example, ID_ROUTE_CHILD passes over the view and the document, and
// the main frame and application never see it.
TEST_F(FrameworkApp, FirstHandlerOnTheRouteDecides) {
    ASSERT_NE(NewDocument(), nullptr);
    struct Row {
        UINT nID;
        const char* pszFirst;
    };
    for (Row row : {Row{ID_ROUTE_VIEW, "view"}, Row{ID_ROUTE_DOC, "doc"}, Row{ID_ROUTE_CHILD, "child"},
                    Row{ID_ROUTE_MAIN, "main"}, Row{ID_ROUTE_APP, "app"}}) {
        g_updates.clear();
        CCmdUI ui(row.nID);
        Main()->UpdateCommand(row.nID, &ui);
        EXPECT_EQ(g_updates, std::vector<std::string>{row.pszFirst});
        g_log.clear();
        // SendCommand returns true when some target handled the command.
        EXPECT_TRUE(Main()->SendCommand(row.nID));
        EXPECT_EQ(g_log, std::vector<std::string>{row.pszFirst});
    }
}

// With no document there is no view, document or child frame on the route, so ID_ROUTE_VIEW
// reaches the main frame first.
TEST_F(FrameworkApp, WithoutDocumentTheRouteIsMainFrameThenApplication) {
    g_log.clear();
    EXPECT_TRUE(Main()->SendCommand(ID_ROUTE_VIEW));
    EXPECT_EQ(g_log, std::vector<std::string>{"main"});
    g_log.clear();
    EXPECT_TRUE(Main()->SendCommand(ID_ROUTE_APP));
    EXPECT_EQ(g_log, std::vector<std::string>{"app"});
}

TEST_F(FrameworkApp, GreyingRules) {
    struct Row {
        UINT nID;
        bool bWithDocument;
        bool bEnabled;
        const char* pszWhy;
    };
    const Row rows[] = {
        {ID_NO_HANDLER, true, false, "no target has a handler"},
        {ID_NO_UPDATE, true, true, "a handler without an update handler"},
        {ID_NO_UPDATE, false, false, "its only handler is in the absent view"},
        {ID_SILENT_UPDATE, true, true, "an update handler that decides nothing"},
        {ID_FLAG, true, false, "the update handler greys it"},
        {ID_FILE_SAVE, false, false, "the document's Save without a document"},
        {ID_FILE_SAVE, true, true, "the document's Save"},
        {ID_FILE_NEW, false, true, "the application's New"},
    };
    // Rows share state: a row with a document reuses any open one, a row without one closes all
    // documents, so the order of rows decides how many documents are made.
    for (const Row& row : rows) {
        if (row.bWithDocument && Documents().empty()) NewDocument();
        if (!row.bWithDocument) {
            g_pApp->CloseAllDocuments(FALSE);
            Settle();
        }
        // Refreshes every command action, then checks the action and a fresh CCmdUI, which must
        // agree.
        Main()->UpdateCommandActions();
        QAction* pAction = Main()->GetCommandAction(row.nID);
        ASSERT_NE(pAction, nullptr) << row.pszWhy;
        EXPECT_EQ(pAction->isEnabled(), row.bEnabled) << row.pszWhy;
        CCmdUI ui(row.nID);
        Main()->UpdateCommand(row.nID, &ui);
        EXPECT_EQ(ui.m_bEnabled != FALSE, row.bEnabled) << row.pszWhy;
    }
}

TEST_F(FrameworkApp, GreyedCommandIsNotCarriedOutByMenuOrKey) {
    ASSERT_NE(NewDocument(), nullptr);
    QWidget* pWindow = Main()->GetWidget();
    pWindow->activateWindow();
    // Key clicks go to the focus widget, which needs the main window to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pWindow));
    // A greyed command is refused: SendCommand returns false and no handler logs anything.
    EXPECT_FALSE(Main()->SendCommand(ID_FLAG));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(g_log.empty());

    // Both keys of one command work once it is enabled; the state follows the command that set it.
    Main()->SendCommand(ID_SET_FLAG);
    EXPECT_TRUE(Main()->GetCommandAction(ID_FLAG)->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    // Each accelerator bound to ID_FLAG ran the handler once.
    EXPECT_EQ(g_log, (std::vector<std::string>{"flag", "flag"}));
}

TEST_F(FrameworkApp, StateRefreshedWhenMenuOpensAndOnDocumentChange) {
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    QAction* pFlag = Main()->GetCommandAction(ID_FLAG);
    ASSERT_FALSE(pFlag->isEnabled());
    g_bFlag = true;
    EXPECT_FALSE(pFlag->isEnabled()); // nothing happened yet that refreshes it
    QMenu* pTestMenu = nullptr;
    for (QAction* pTop : Main()->GetMainWindow()->menuBar()->actions()) {
        if (pTop->text() == "&Test") pTestMenu = pTop->menu();
    }
    ASSERT_NE(pTestMenu, nullptr);
    // Emitting aboutToShow stands in for opening the menu, which triggers the refresh without
    // showing anything.
    emit pTestMenu->aboutToShow();
    EXPECT_TRUE(pFlag->isEnabled());

    g_bFlag = false;
    // Changing the modified flag, once events are processed, refreshes command states.
    pDoc->SetModifiedFlag(TRUE);
    Settle();
    EXPECT_FALSE(pFlag->isEnabled());
    g_bFlag = true;
    // UpdateAllViews triggers the same refresh.
    pDoc->UpdateAllViews(nullptr);
    Settle();
    EXPECT_TRUE(pFlag->isEnabled());
}

TEST_F(FrameworkApp, PromptWhileMenuItemHighlightedIdleTextOtherwise) {
    ASSERT_NE(NewDocument(), nullptr);
    // The first QLabel in the status bar is taken as the message pane.
    auto* pPane = Main()->m_wndStatusBar.GetStatusBar()->findChildren<QLabel*>().value(0);
    ASSERT_NE(pPane, nullptr);
    EXPECT_EQ(pPane->text(), "Ready");
    QMenu* pTestMenu = nullptr;
    for (QAction* pTop : Main()->GetMainWindow()->menuBar()->actions()) {
        if (pTop->text() == "&Test") pTestMenu = pTop->menu();
    }
    ASSERT_NE(pTestMenu, nullptr);
    // Only the part of ID_FLAG's string before the newline is shown; ID_NO_HANDLER has no string,
    // so the pane goes empty.
    emit pTestMenu->hovered(Main()->GetCommandAction(ID_FLAG));
    EXPECT_EQ(pPane->text(), "Flag prompt");
    emit pTestMenu->hovered(Main()->GetCommandAction(ID_NO_HANDLER));
    EXPECT_EQ(pPane->text(), "");
    // Closing the menu brings back the idle text once posted events are handled.
    emit pTestMenu->aboutToHide();
    Settle();
    EXPECT_EQ(pPane->text(), "Ready");
}

TEST_F(FrameworkApp, OutOfMemoryInCommandIsReportedAndTheProgramGoesOn) {
    ASSERT_NE(NewDocument(), nullptr);
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    // The command still counts as handled even though its handler threw std::bad_alloc.
    EXPECT_TRUE(Main()->SendCommand(ID_BAD_ALLOC));
    ASSERT_EQ(answerer.texts.size(), 1u);
    // The report box carries the application title from the string table.
    EXPECT_EQ(answerer.titles[0], "Test App");
    EXPECT_EQ(g_log, std::vector<std::string>{"bad_alloc"});
    // Dispatch still works after the reported failure.
    EXPECT_TRUE(Main()->SendCommand(ID_NO_UPDATE));
}

TEST_F(FrameworkApp, NewDocumentsAreNumberedAndTitlesFollowWindows) {
    CTestDoc* pFirst = NewDocument();
    CTestDoc* pSecond = NewDocument();
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_NE(pFirst->GetTitle(), pSecond->GetTitle());
    // The title's base "Doc" comes from the second field of the IDR_DOCTYPE string.
    QString second = QString::fromUtf8(pSecond->GetTitle().GetString());
    EXPECT_TRUE(second.startsWith("Doc"));
    // The main window title is the application title, " - ", and the active document's title.
    EXPECT_EQ(Main()->GetMainWindow()->windowTitle(), "Test App - " + second);

    // A second window on the same document gives each window the document title with ":1" or ":2",
    // and the main title follows the newest one.
    Main()->SendCommand(ID_WINDOW_NEW);
    Settle();
    QMdiArea* pArea = Main()->GetMdiArea();
    QStringList titles;
    for (QMdiSubWindow* pSub : pArea->subWindowList())
        titles << pSub->windowTitle();
    EXPECT_TRUE(titles.contains(second + ":1"));
    EXPECT_TRUE(titles.contains(second + ":2"));
    EXPECT_EQ(Main()->GetMainWindow()->windowTitle(), "Test App - " + second + ":2");
}

TEST_F(FrameworkApp, SavePromptAnswers) {
    struct Row {
        QMessageBox::StandardButton answer;
        bool bClosed;
        const char* pszFile; // what the file holds afterwards
    };
    // Yes saves and closes, No closes without saving, Cancel keeps the document open; each row
    // starts from a file holding "old".
    for (Row row : {Row{QMessageBox::Yes, true, "saved"}, Row{QMessageBox::No, true, "old"},
                    Row{QMessageBox::Cancel, false, "old"}}) {
        QString path = Path("prompt.txt");
        Write(path, "old");
        CTestDoc* pDoc = NewDocument();
        ASSERT_NE(pDoc, nullptr);
        pDoc->SetPathName(path.toUtf8().constData(), FALSE);
        pDoc->SetModifiedFlag(TRUE);
        MessageBoxAnswerer answerer(row.answer);
        Main()->SendCommand(ID_FILE_CLOSE);
        Settle();
        ASSERT_EQ(answerer.texts.size(), 1u);
        // The prompt names the file by its base name, not by its full path.
        EXPECT_EQ(answerer.texts[0], "prompt.txt への変更を保存しますか？");
        EXPECT_EQ(Documents().empty(), row.bClosed) << row.answer;
        EXPECT_EQ(Read(path), QByteArray(row.pszFile)) << row.answer;
        // After Cancel the document stays open and modified, so the flag is cleared so that the
        // next row's SetUp-style close and the next test do not stop on a prompt.
        if (!row.bClosed) pDoc->SetModifiedFlag(FALSE);
    }
}

TEST_F(FrameworkApp, UnmodifiedDocumentClosesWithoutQuestion) {
    ASSERT_NE(NewDocument(), nullptr);
    MessageBoxAnswerer answerer(QMessageBox::Cancel);
    Main()->SendCommand(ID_FILE_CLOSE);
    Settle();
    EXPECT_TRUE(answerer.texts.empty());
    EXPECT_TRUE(Documents().empty());
}

// Three windows show one document: closing one of them asks nothing, while ID_FILE_CLOSE closes
// every window after one question.
TEST_F(FrameworkApp, CloseAsksOnceForAllWindowsClosingOneOfTwoAsksNothing) {
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    Main()->SendCommand(ID_WINDOW_NEW);
    Main()->SendCommand(ID_WINDOW_NEW);
    Settle();
    pDoc->SetModifiedFlag(TRUE);
    QMdiArea* pArea = Main()->GetMdiArea();
    ASSERT_EQ(pArea->subWindowList().size(), 3);
    {
        MessageBoxAnswerer answerer(QMessageBox::Cancel);
        pArea->subWindowList().front()->close();
        Settle();
        EXPECT_TRUE(answerer.texts.empty());
        EXPECT_EQ(pArea->subWindowList().size(), 2);
    }
    {
        MessageBoxAnswerer answerer(QMessageBox::No);
        Main()->SendCommand(ID_FILE_CLOSE);
        Settle();
        EXPECT_EQ(answerer.texts.size(), 1u);
        EXPECT_TRUE(pArea->subWindowList().isEmpty());
        EXPECT_TRUE(Documents().empty());
    }
}

// Closing the only window of a modified document asks, and Cancel keeps both the window and the
// document.
TEST_F(FrameworkApp, LastWindowClosedAsksAndCancelKeepsIt) {
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag(TRUE);
    QMdiArea* pArea = Main()->GetMdiArea();
    MessageBoxAnswerer answerer(QMessageBox::Cancel);
    pArea->subWindowList().front()->close();
    Settle();
    EXPECT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(pArea->subWindowList().size(), 1);
    EXPECT_EQ(Documents().size(), 1u);
}

TEST_F(FrameworkApp, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
    QString path = Path("atomic.txt");
    // The old contents are longer than "saved", so a write into the old file without truncating
    // would leave "saved" followed by the rest of the old text.
    Write(path, "old contents that are longer");
    ASSERT_EQ(::chmod(path.toUtf8().constData(), 0640), 0);
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag(TRUE);
    EXPECT_TRUE(pDoc->DoSave(path.toUtf8().constData()));
    EXPECT_EQ(Read(path), QByteArray("saved"));
    struct stat st {};
    ASSERT_EQ(::stat(path.toUtf8().constData(), &st), 0);
    // Masking with 07777 compares only the permission and special bits, not the file type bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(QString::fromUtf8(pDoc->GetTitle().GetString()), "atomic.txt");
    // Hidden files are listed too, so any leftover file from the save would show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"atomic.txt"});
}

TEST_F(FrameworkApp, FailedSaveNamesFileAndReasonAndLeavesOldFile) {
    struct Row {
        const char* pszName;
        int nFailAfter;
        const char* pszReason;
    };
    // The first row fails inside Serialize after 3 bytes; the second names a folder that does not
    // exist, so the save fails without Serialize being set to fail.
    for (Row row : {Row{"full.txt", 3, "ディスクに空きがありません"},
                    Row{"missing-folder/file.txt", -1, "ファイルかフォルダがありません"}}) {
        QString path = Path(row.pszName);
        // Only the first row can hold an old file; the missing folder cannot contain one.
        if (row.nFailAfter >= 0) Write(path, "old");
        CTestDoc* pDoc = NewDocument();
        ASSERT_NE(pDoc, nullptr);
        pDoc->SetModifiedFlag(TRUE);
        g_nFailAfter = row.nFailAfter;
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        EXPECT_FALSE(pDoc->DoSave(path.toUtf8().constData()));
        ASSERT_EQ(answerer.texts.size(), 1u) << row.pszName;
        // The message must show the full path in the platform's native separators.
        EXPECT_TRUE(answerer.texts[0].contains(QDir::toNativeSeparators(path)))
            << answerer.texts[0].toStdString();
        EXPECT_TRUE(answerer.texts[0].contains(row.pszReason)) << answerer.texts[0].toStdString();
        EXPECT_TRUE(pDoc->IsModified());
        if (row.nFailAfter >= 0) EXPECT_EQ(Read(path), QByteArray("old"));
        // After the failure no file whose name contains "txt." remains in the folder.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter("txt."), QStringList{});
        // Resetting the failure and the modified flag lets later rows and tests save normally and
        // close without a prompt.
        g_nFailAfter = -1;
        pDoc->SetModifiedFlag(FALSE);
    }
}

TEST_F(FrameworkApp, OpenReadsThroughSerializeAndAFileThatCannotBeReadMakesNoDocument) {
    QString path = Path("open.txt");
    Write(path, "file bytes");
    auto* pDoc = dynamic_cast<CTestDoc*>(g_pApp->OpenDocumentFile(path.toUtf8().constData()));
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_loaded, "file bytes");
    EXPECT_EQ(QString::fromUtf8(pDoc->GetTitle().GetString()), "open.txt");
    EXPECT_FALSE(pDoc->IsModified());

    // A path that does not exist and the folder itself: each gives one message and leaves the
    // document count unchanged.
    for (QString bad : {Path("does-not-exist.txt"), m_dir.path()}) {
        size_t nBefore = Documents().size();
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        EXPECT_EQ(g_pApp->OpenDocumentFile(bad.toUtf8().constData()), nullptr);
        EXPECT_EQ(answerer.texts.size(), 1u) << bad.toStdString();
        EXPECT_EQ(Documents().size(), nBefore);
    }
}

TEST_F(FrameworkApp, OpenRefusesWhatIsNotAFileInsteadOfWaitingOnIt) {
    // A FIFO: with no writer, a blocking open would freeze the program for good. The writer here
    // only lets such an open return (and read an empty document); a refusal never waits for it.
    QString fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    std::atomic<bool> bDone{false};
    // Retries every millisecond until it succeeds once or bDone is set; with O_NONBLOCK the
    // write-side open of a FIFO fails while no reader has it open, so it never blocks.
    std::thread writer([path = fifo.toStdString(), &bDone] {
        while (!bDone) {
            int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); // only while a reader has it
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            ::usleep(1000);
        }
    });
    // Setting bDone and joining in a destructor means the thread is joined even when an ASSERT
    // returns early; destroying a joinable std::thread would call std::terminate.
    struct Joiner {
        std::atomic<bool>& bDone;
        std::thread& writer;
        ~Joiner() {
            bDone = true;
            writer.join();
        }
    } joiner{bDone, writer};
    // The window that was active stays active.
    ASSERT_NE(NewDocument(), nullptr);
    // A second document makes two frames, so a wrong activation during the failed opens would
    // show.
    ASSERT_NE(NewDocument(), nullptr);
    Settle();
    CFrameWnd* pActive = Main()->GetActiveFrame();
    // A FIFO and a character device are both refused with a message naming the path.
    for (QString bad : {fifo, QStringLiteral("/dev/null")}) {
        size_t nBefore = Documents().size();
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        EXPECT_EQ(g_pApp->OpenDocumentFile(bad.toUtf8().constData()), nullptr) << bad.toStdString();
        ASSERT_EQ(answerer.texts.size(), 1u) << bad.toStdString();
        EXPECT_TRUE(answerer.texts[0].contains(bad)) << answerer.texts[0].toStdString();
        EXPECT_TRUE(answerer.texts[0].contains("通常のファイルではありません"))
            << answerer.texts[0].toStdString();
        EXPECT_EQ(Documents().size(), nBefore);
        Settle();
        EXPECT_EQ(Main()->GetActiveFrame(), pActive) << bad.toStdString();
    }
}

TEST_F(FrameworkApp, RecentFilesComeFromTheProfileAndGoBackOnExit) {
    QString kept = Path("kept.txt");
    Write(kept, "x");
    QString gone = Path("gone.txt");
    // main pointed XDG_CONFIG_HOME at a temporary folder before the application was created.
    QString ini = QString::fromUtf8(g_pApp->GetProfilePath().GetString());
    QDir().mkpath(QFileInfo(ini).path());
    // gone.txt is listed in the profile but never created, so opening it must fail.
    Write(ini, ("[Recent File List]\nFile1=" + gone + "\nFile2=" + kept + "\n").toUtf8());
    // Reloading reads the two entries just written.
    g_pApp->LoadStdProfileSettings(4);
    ASSERT_EQ(g_pApp->GetRecentFileList().size(), 2u);

    // The placeholder gives way to the entries when the menu opens.
    QMenu* pFile = Main()->GetMainWindow()->menuBar()->actions().front()->menu();
    emit pFile->aboutToShow();
    QStringList shown;
    for (QAction* pAction : pFile->actions()) {
        if (pAction->isVisible() && !pAction->isSeparator()) shown << pAction->text();
    }
    // Entries show as "&" plus their position, a space and the full path.
    EXPECT_TRUE(shown.contains("&1 " + gone)) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains("&2 " + kept));
    EXPECT_FALSE(shown.contains("Recent file"));
    // The action for the second entry is enabled because that entry exists.
    EXPECT_TRUE(Main()->GetCommandAction(ID_FILE_MRU_FILE2)->isEnabled());

    // A vanished file is reported and stays in the list.
    {
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        // Opening the vanished file shows one message naming it; the entry stays and no document
        // is made.
        Main()->SendCommand(ID_FILE_MRU_FILE1);
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_TRUE(answerer.texts[0].contains(gone));
        EXPECT_EQ(g_pApp->GetRecentFileList().size(), 2u);
        EXPECT_TRUE(Documents().empty());
    }
    // Opening one moves it to the front.
    Main()->SendCommand(ID_FILE_MRU_FILE2);
    Settle();
    ASSERT_EQ(Documents().size(), 1u);
    // The file just opened moves to the front of the list.
    EXPECT_EQ(QString::fromUtf8(g_pApp->GetRecentFileList().front().GetString()), kept);

    // ExitInstance writes the list back to the profile in its current order, kept first.
    g_pApp->ExitInstance();
    QByteArray written = Read(ini);
    EXPECT_TRUE(written.contains(("File1=" + kept).toUtf8())) << written.toStdString();
    EXPECT_TRUE(written.contains(("File2=" + gone).toUtf8())) << written.toStdString();

    // With no entries the placeholder shows, greyed.
    QFile::remove(ini);
    // With the profile removed, reloading leaves the list empty.
    g_pApp->LoadStdProfileSettings(4);
    emit pFile->aboutToShow();
    bool bPlaceholder = false;
    for (QAction* pAction : pFile->actions()) {
        // The placeholder must be visible and greyed.
        if (pAction->text() == "Recent file") bPlaceholder = pAction->isVisible() && !pAction->isEnabled();
    }
    EXPECT_TRUE(bPlaceholder);
}

// PumpOneMessage lets timers fire while running fewer full event passes than calls: the check asks
// for fewer than one pass per 100 calls, so 1000000 calls allow at most 9999 passes.
TEST_F(FrameworkApp, PumpKeepsTimersFiringWithoutAnEventPassPerCall) {
    int nTicks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++nTicks; });
    timer.start(1);
    unsigned long nPassesBefore = AfxPumpPassCount();
    long nCalls = 0;
    // The call cap ends the loop even if the timer never fires three times.
    while (nTicks < 3 && nCalls < 400000000L) {
        PumpOneMessage();
        ++nCalls;
    }
    EXPECT_GE(nTicks, 3);
    unsigned long nPasses = AfxPumpPassCount() - nPassesBefore;
    EXPECT_GE(nPasses, 1u);
    EXPECT_LT(static_cast<long>(nPasses) * 100, nCalls);
}

// While the walk holds the guard, the list-changing command is greyed and refused, other commands
// stay enabled, and a window close, File Close and Exit are all held back; after the walk they all
// happen.
TEST_F(FrameworkApp, WalkGuardGreysAndRefusesListCommandsAndHoldsClosesBack) {
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    Main()->SendCommand(ID_WINDOW_NEW);
    Settle();
    QMdiArea* pArea = Main()->GetMdiArea();
    ASSERT_EQ(pArea->subWindowList().size(), 2);
    EXPECT_TRUE(Main()->GetCommandAction(ID_CHANGE_LIST)->isEnabled());

    bool bChecked = false;
    g_duringWalk = [&] {
        bChecked = true;
        EXPECT_TRUE(pDoc->IsBeingWalked());
        Main()->UpdateCommandActions();
        EXPECT_FALSE(Main()->GetCommandAction(ID_CHANGE_LIST)->isEnabled());
        EXPECT_FALSE(Main()->SendCommand(ID_CHANGE_LIST));
        EXPECT_TRUE(Main()->GetCommandAction(ID_NO_UPDATE)->isEnabled());
        pArea->subWindowList().front()->close();
        Main()->SendCommand(ID_FILE_CLOSE);
        // Exit requested during the walk must not hide the main window until the walk ends.
        g_pApp->OnAppExit();
        QCoreApplication::processEvents();
        EXPECT_EQ(pArea->subWindowList().size(), 2);
        EXPECT_TRUE(Main()->GetMainWindow()->isVisible());
        // Ends the walk loop once every check inside it has run.
        g_bStopWalk = true;
    };
    Main()->SendCommand(ID_WALK);
    // Cleared so that any later walk does not run these checks again.
    g_duringWalk = nullptr;
    EXPECT_TRUE(bChecked);
    // The refused list-changing command never reached its handler.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "change"), 0);
    EXPECT_EQ(g_log.back(), "walk done");
    // Once the walk is over, the held-back closes happen: the windows and the document go,
    // and Exit closes the main window.
    Settle();
    EXPECT_TRUE(pArea->subWindowList().isEmpty());
    EXPECT_TRUE(Documents().empty());
    EXPECT_FALSE(Main()->GetMainWindow()->isVisible());
    // Exit hid the main window; showing it again leaves it visible for the tests that follow.
    Main()->ShowWindow(SW_SHOW);
    Settle();
}

// A tracked popup whose owner is the view's frame routes its commands through that frame; the 20
// ms timer inspects the open popup while TrackPopupMenu runs, expects only "Flag in popup" enabled
// because g_bFlag is set and ID_NO_HANDLER has no handler, and clicks it.
TEST_F(FrameworkApp, PopupMenuCommandsRouteThroughTheViewsFrame) {
    ASSERT_NE(NewDocument(), nullptr);
    g_bFlag = true;
    CView* pView = Main()->GetActiveView();
    ASSERT_NE(pView, nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_POPUP));
    CMenu* pSub = menu.GetSubMenu(0);
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(pSub->GetMenuItemID(0), ID_FLAG);
    QTimer::singleShot(20, [] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // An ASSERT inside the lambda returns only from the lambda.
        ASSERT_NE(pMenu, nullptr);
        QStringList enabled;
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->isEnabled()) enabled << pAction->text();
        }
        EXPECT_EQ(enabled, QStringList{"Flag in popup"});
        QTest::mouseClick(pMenu, Qt::LeftButton, {},
                          pMenu->actionGeometry(pMenu->actions().front()).center());
    });
    CPoint pt(5, 5);
    pView->ClientToScreen(&pt);
    // TrackPopupMenu returns true here because an item was chosen.
    EXPECT_TRUE(pSub->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, pView->GetParentFrame()));
    EXPECT_EQ(g_log, std::vector<std::string>{"flag"});
}

// A dialog bar below a document window's view: hidden until shown, its controls in a row, its
// buttons sending their ids through the window's frame (the view answers first), Enter pressing
// the default button and Escape the close button; a check box without a handler does nothing.
TEST_F(FrameworkApp, DialogBarBelowTheViewSendsCommandsThroughTheFrame) {
    ASSERT_NE(NewDocument(), nullptr);
    CFrameWnd* pChild = Main()->GetActiveFrame();
    CView* pView = pChild->GetActiveView();
    CDialogBar bar;
    // Creation fails with the main frame as parent and succeeds with a document window's frame.
    EXPECT_FALSE(bar.Create(Main(), IDD_BAR, CBRS_BOTTOM, IDD_BAR)); // not a document window
    ASSERT_TRUE(bar.Create(pChild, IDD_BAR, CBRS_BOTTOM, IDD_BAR));
    QWidget* pBar = bar.GetWidget();
    EXPECT_FALSE(pBar->isVisible());
    bar.ShowWindow(SW_SHOW);
    Settle();
    ASSERT_TRUE(pBar->isVisible());
    // Below the view, across the window.
    QWidget* pViewWidget = pView->GetWidget();
    EXPECT_EQ(pBar->parentWidget(), pViewWidget->parentWidget());
    // The bar's top is at or below the view's bottom edge, and it shares the view's parent.
    EXPECT_GE(pBar->y(), pViewWidget->geometry().bottom());
    EXPECT_EQ(pBar->width(), pViewWidget->width());

    bar.GotoDlgCtrl(bar.GetDlgItem(IDC_BAR_EDIT));
    QWidget* pEdit = bar.GetDlgItem(IDC_BAR_EDIT)->GetWidget();
    EXPECT_TRUE(pEdit->hasFocus());
    QTest::keyClicks(pEdit, "abc");
    EXPECT_STREQ(bar.GetDlgItemText(IDC_BAR_EDIT).GetString(), "abc");
    g_log.clear();
    // Enter presses the default button, whose id ID_ROUTE_VIEW the view answers first; Escape
    // presses Close, sending IDCANCEL; the check box click logs nothing.
    QTest::keyClick(pEdit, Qt::Key_Return);
    QTest::keyClick(pEdit, Qt::Key_Escape);
    QTest::mouseClick(bar.GetDlgItem(IDC_BAR_CHECK)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(g_log, (std::vector<std::string>{"view", "cancel"}));
    // The auto check box checked itself even though no handler ran.
    EXPECT_EQ(bar.IsDlgButtonChecked(IDC_BAR_CHECK), 1u);

    // A window narrower than the row cuts it off on the right: the controls keep their widths
    // and their order, none drawn over another.
    QWidget* pSub = pBar;
    // Climbs to the MDI subwindow so the whole document window is resized, not just the bar.
    while (pSub && !qobject_cast<QMdiSubWindow*>(pSub))
        pSub = pSub->parentWidget();
    ASSERT_NE(pSub, nullptr);
    for (int nWidth : {pSub->width(), 160}) {
        pSub->resize(nWidth, pSub->height());
        Settle();
        int nRight = 0;
        for (int nID :
             {IDC_BAR_EDIT, static_cast<int>(ID_ROUTE_VIEW), IDC_BAR_CHECK, static_cast<int>(IDCANCEL)}) {
            QWidget* pControl = bar.GetDlgItem(nID)->GetWidget();
            // Positions are mapped into the bar's coordinates so that controls in different
            // parents compare on one axis.
            const QRect rc(pControl->mapTo(pBar, QPoint(0, 0)), pControl->size());
            // Each control starts at or after the previous one's right edge and keeps at least its
            // minimum width.
            EXPECT_GE(rc.left(), nRight) << "control " << nID << " in a window " << nWidth << " wide";
            EXPECT_GE(rc.width(), pControl->minimumWidth()) << nID;
            nRight = rc.left() + rc.width();
        }
    }
}

} // namespace

// Sets up the environment before QApplication exists, builds the app once for all tests, and tears
// it down after RUN_ALL_TESTS.
int main(int argc, char** argv) {
    QTemporaryDir config;
    // The profile and any other config written during the tests land in a temporary folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Only defaults to the offscreen platform, so a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Keeps Qt from quitting when windows close, since the walk test hides the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    // Resources must be set before InitInstance, which loads the frame from them.
    AfxSetResources(&Resources());
    g_pApp = new CTestApp;
    if (!g_pApp->InitInstance()) return 1;
    int nResult = RUN_ALL_TESTS();
    // Clearing the modified flags keeps the final close from stopping on a prompt.
    for (CDocument* pDoc : Documents())
        pDoc->SetModifiedFlag(FALSE);
    g_pApp->CloseAllDocuments(TRUE);
    delete g_pApp->m_pMainWnd;
    delete g_pApp;
    // Runs pending deferred deletions before QApplication is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return nResult;
}
