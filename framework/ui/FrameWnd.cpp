/*
 * The main window of a frame and the route its commands take. LoadFrame makes a CFrameMainWindow
 * and builds the shared actions from the resource. It then loads the icon and title and runs the
 * create handler. A command first has its update run through UpdateCommand, then goes through
 * OnCmdMsg to the active view, the frame's own map and the application. CFrameMainWindow turns its
 * close box into saving and closing every document when it is the application's main frame, and
 * hands dropped local files to OnDropFiles. Impl holds the actions, title and bar pointers that
 * the bar, status and title methods share.
 */
#include "FrameWnd.h"

#include "Bars.h"
#include "CommandActions.h"
#include "DocTemplate.h"
#include "Document.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QPointer>
#include <QString>

#include <new>

// The main window of a frame: its close box is the frame's Exit, and status tips are the frame's
// to show (Qt's own would wipe the prompt with an empty tip).
class CFrameMainWindow : public QMainWindow {
public:
    // m_pFrame is not owned; closeEvent and the delayed drop handler both use it.
    explicit CFrameMainWindow(CFrameWnd* pFrame) : m_pFrame(pFrame) {}

protected:
    bool event(QEvent* pEvent) override {
        if (pEvent->type() == QEvent::StatusTip) return true;
        // Activation asks for a command refresh so that enabled states follow the window now in
        // front; the event still reaches QMainWindow.
        if (pEvent->type() == QEvent::WindowActivate) CWinApp::RequestCommandUpdate();
        return QMainWindow::event(pEvent);
    }

    void closeEvent(QCloseEvent* pEvent) override;

    void dragEnterEvent(QDragEnterEvent* pEvent) override {
        // A drag that carries no local file is left unaccepted.
        if (!AfxDroppedFiles(pEvent->mimeData()).empty()) AfxAcceptDropAsCopy(pEvent);
    }
    void dragMoveEvent(QDragMoveEvent* pEvent) override {
        if (!AfxDroppedFiles(pEvent->mimeData()).empty()) AfxAcceptDropAsCopy(pEvent);
    }
    void dropEvent(QDropEvent* pEvent) override {
        std::vector<CString> paths = AfxDroppedFiles(pEvent->mimeData());
        if (paths.empty()) return;
        AfxAcceptDropAsCopy(pEvent);
        // Opened once the drag has ended: a message box inside the drop would hold the source.
        QTimer::singleShot(0, this, [pFrame = m_pFrame, paths] {
            try {
                pFrame->OnDropFiles(paths);
            } catch (const std::bad_alloc&) {
                CWinApp::ReportOutOfMemory();
            }
        });
    }

private:
    CFrameWnd* m_pFrame;
};

// Only local-file URLs are kept, as UTF-8; null data or data without URLs gives an empty list. A
// drop of one file and one web link yields one path.
std::vector<CString> AfxDroppedFiles(const QMimeData* pData) {
    std::vector<CString> paths;
    if (!pData || !pData->hasUrls()) return paths;
    for (const QUrl& url : pData->urls()) {
        if (!url.isLocalFile()) continue;
        const QByteArray path = url.toLocalFile().toUtf8();
        paths.emplace_back(path.constData(), static_cast<int>(path.size()));
    }
    return paths;
}

void AfxAcceptDropAsCopy(QDropEvent* pEvent) {
    // A source that offers no copy asked for a move, and gets it.
    if (pEvent->possibleActions() & Qt::CopyAction) {
        pEvent->setDropAction(Qt::CopyAction);
        pEvent->accept();
    } else {
        pEvent->acceptProposedAction();
    }
}

// The bar widgets are held by QPointer, so a destroyed bar reads as null. pStatusBar is a plain
// pointer set with the status widget.
struct CFrameWnd::Impl {
    explicit Impl(CFrameWnd* pFrame) : actions(pFrame) {}
    CCommandActions actions;
    QString strTitle;
    QPointer<QWidget> pToolBar;
    QPointer<QWidget> pStatusWidget;
    CStatusBar* pStatusBar = nullptr;
};

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() : m_pImpl(std::make_unique<Impl>(this)) {}

CFrameWnd::~CFrameWnd() {
    // Clears the application's main-window pointer so that it never refers to a deleted frame.
    if (CWinApp* pApp = AfxGetWinApp(); pApp && pApp->m_pMainWnd == this) pApp->m_pMainWnd = nullptr;
}

QMainWindow* CFrameWnd::GetMainWindow() const {
    // Null when the frame has no widget or the widget is not a QMainWindow.
    return qobject_cast<QMainWindow*>(GetWidget());
}

CFrameWnd* CFrameWnd::GetActiveFrame() {
    return this;
}

CView* CFrameWnd::GetActiveView() const {
    // A plain frame has no view, so the base GetActiveDocument is null too.
    return nullptr;
}

CDocument* CFrameWnd::GetActiveDocument() const {
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT) {
    return 0;
}

QAction* CFrameWnd::GetCommandAction(UINT nID) const {
    return m_pImpl->actions.Find(nID);
}

QAction* CFrameWnd::EnsureCommandAction(UINT nID) {
    return m_pImpl->actions.Ensure(nID);
}

QMenu* CFrameWnd::BuildPopupMenu(const std::vector<CMenuItemDef>& items, QWidget* pParent) {
    return m_pImpl->actions.BuildPopupMenu(items, pParent);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd*) {
    m_nIDHelp = nIDResource;
    m_dwStyle = dwDefaultStyle;
    auto* pMain = new CFrameMainWindow(this);
    SetOwnedWidget(pMain);
    // Closing hides the window instead of deleting it, since the frame keeps the widget through
    // SetOwnedWidget.
    pMain->setAttribute(Qt::WA_DeleteOnClose, false);
    CREATESTRUCT cs{dwDefaultStyle};
    // On failure the widget is detached and deleted before any action, menu or title exists.
    if (!OnCreateClient(&cs)) {
        delete Detach();
        return FALSE;
    }
    // One action per command id of every resource, so that menus, tool bar and keys share them.
    m_pImpl->actions.CreateActions(nIDResource);
    OnUpdateFrameMenu();
    QIcon icon = AfxLoadIcon(nIDResource);
    if (!icon.isNull()) pMain->setWindowIcon(icon);
    m_pImpl->strTitle = AfxLoadString(nIDResource);
    // An empty title string falls back to the application title.
    if (m_pImpl->strTitle.isEmpty()) m_pImpl->strTitle = AfxGetAppTitle();
    pMain->resize(AfxDefaultFrameSize(pMain));

    int nResult = 0;
    // A Create entry in the message map wins over the virtual OnCreate; a result of -1 deletes the
    // widget and fails the load.
    if (const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(AfxMsgKind::Create, 0))
        nResult = static_cast<int>(CallMessageEntry(pEntry, 0, &cs));
    else
        nResult = OnCreate(&cs);
    if (nResult == -1) {
        delete Detach();
        return FALSE;
    }
    OnUpdateFrameTitle(TRUE);
    SetMessageText(nullptr);
    // Any focus change in the application asks for a command refresh; the connection ends with
    // pMain.
    QObject::connect(qApp, &QApplication::focusChanged, pMain, [] { CWinApp::RequestCommandUpdate(); });
    UpdateCommandActions();
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT) {
    return TRUE;
}

void CFrameWnd::OnUpdateFrameMenu() {
    SetMenuResource(m_nIDHelp);
}

void CFrameWnd::SetMenuResource(UINT nIDMenu) {
    m_pImpl->actions.SetMenuBar(nIDMenu);
}

void CFrameWnd::UpdateWindowList(QMenu*) {}

void CFrameMainWindow::closeEvent(QCloseEvent* pEvent) {
    CWinApp* pApp = AfxGetWinApp();
    // While a document loop runs, the close is refused and one retry is queued for after the loop.
    // The flag is static, so only one retry is pending at a time across every frame. QPointer
    // skips the retry if the window was deleted meanwhile.
    if (CDocTemplate::IsAnyDocumentWalked()) {
        // Exit waits for the loop to end, then asks again.
        pEvent->ignore();
        static bool s_bQueued = false;
        if (!s_bQueued) {
            s_bQueued = true;
            QPointer<QMainWindow> pSelf = this;
            CDocument::QueueAfterWalk(nullptr, [pSelf] {
                s_bQueued = false;
                if (pSelf) pSelf->close();
            });
        }
        return;
    }
    // Only the application's main frame asks to save; a refusal keeps it open. Other frames close
    // without asking.
    if (pApp && m_pFrame == pApp->m_pMainWnd) {
        if (!pApp->SaveAllModified()) {
            pEvent->ignore();
            return;
        }
        pApp->CloseAllDocuments(FALSE);
    }
    pEvent->accept();
}

void CFrameWnd::SetMessageText(const char* lpszText) {
    // Does nothing until a status bar is registered; a null text loads the idle string.
    if (!m_pImpl->pStatusBar) return;
    if (lpszText) {
        m_pImpl->pStatusBar->SetPaneText(0, lpszText);
    } else {
        QByteArray idle = AfxLoadString(AFX_IDS_IDLEMESSAGE).toUtf8();
        m_pImpl->pStatusBar->SetPaneText(0, idle.constData());
    }
}

void CFrameWnd::RegisterControlBar(UINT nBarID, QWidget* pBar, CStatusBar* pStatusBar) {
    // Any id other than the status bar's is taken as the tool bar, and a later registration
    // replaces the earlier one.
    if (nBarID == AFX_IDW_STATUS_BAR) {
        m_pImpl->pStatusWidget = pBar;
        m_pImpl->pStatusBar = pStatusBar;
    } else {
        m_pImpl->pToolBar = pBar;
    }
}

void CFrameWnd::ShowControlBar(UINT nBarID, BOOL bShow) {
    QWidget* pBar = nBarID == AFX_IDW_STATUS_BAR ? m_pImpl->pStatusWidget.data() : m_pImpl->pToolBar.data();
    if (pBar) pBar->setVisible(bShow != FALSE);
    // A refresh is requested even when no bar matches, so that check marks follow.
    CWinApp::RequestCommandUpdate();
}

BOOL CFrameWnd::IsControlBarVisible(UINT nBarID) const {
    QWidget* pBar = nBarID == AFX_IDW_STATUS_BAR ? m_pImpl->pStatusWidget.data() : m_pImpl->pToolBar.data();
    // isHidden is used, so a bar counts as shown while its main window is itself hidden.
    return pBar && !pBar->isHidden();
}

void CFrameWnd::OnBarCheck(UINT nID) {
    ShowControlBar(nID, !IsControlBarVisible(nID));
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    QWidget* pBar =
        pCmdUI->m_nID == ID_VIEW_STATUS_BAR ? m_pImpl->pStatusWidget.data() : m_pImpl->pToolBar.data();
    // The toggle is greyed when its bar was never registered or has been destroyed.
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(IsControlBarVisible(pCmdUI->m_nID) ? 1 : 0);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    QMainWindow* pMain = GetMainWindow();
    if (!pMain) return;
    QString title = m_pImpl->strTitle;
    // With title "App" and an active child titled "Doc1" the result is "App - Doc1". A plain frame
    // is its own active frame, so nothing is appended.
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE)) {
        CFrameWnd* pActive = GetActiveFrame();
        if (pActive && pActive != this && pActive->GetWidget())
            title += QStringLiteral(" - ") + pActive->GetWidget()->windowTitle();
    }
    pMain->setWindowTitle(title);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    // The first target that returns TRUE ends the route.
    if (CView* pView = GetActiveView(); pView && pView->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    if (DispatchOwnCmdMsg(nID, nCode, pExtra)) return TRUE;
    CWinApp* pApp = AfxGetWinApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra);
}

BOOL CFrameWnd::UpdateCommand(UINT nID, CCmdUI* pCmdUI) {
    pCmdUI->m_nID = nID;
    BOOL bFound = pCmdUI->DoUpdate(this, TRUE);
    // A list-changing command that its handler enabled is still greyed while the active document
    // is being walked.
    if (pCmdUI->m_bEnabled && AfxIsListChangingCommand(nID)) {
        CDocument* pDoc = GetActiveFrame() ? GetActiveFrame()->GetActiveDocument() : nullptr;
        if (pDoc && pDoc->IsBeingWalked()) pCmdUI->m_bEnabled = FALSE;
    }
    return bFound;
}

BOOL CFrameWnd::SendCommand(UINT nID) {
    CCmdUI ui(nID);
    UpdateCommand(nID, &ui);
    BOOL bHandled = FALSE;
    if (ui.m_bEnabled) {
        // The command may destroy the frame; when the widget is gone, this returns at once without
        // touching the frame again. bad_alloc counts as handled.
        QPointer<QWidget> pAlive = GetWidget();
        try {
            bHandled = OnCmdMsg(nID, CN_COMMAND, nullptr);
        } catch (const std::bad_alloc&) {
            CWinApp::ReportOutOfMemory();
            bHandled = TRUE;
        }
        if (!pAlive) return bHandled;
    }
    UpdateCommandActions();
    return bHandled;
}

void CFrameWnd::UpdateCommandActions() {
    // Status panes are refreshed before the action states.
    if (m_pImpl->pStatusBar) m_pImpl->pStatusBar->UpdatePaneTexts();
    m_pImpl->actions.UpdateStates();
}

void CFrameWnd::RequestCommandUpdate() {
    m_pImpl->actions.RequestUpdate();
}

BOOL CFrameWnd::SendPopupCommand(CFrameWnd* pOwner, UINT nID) {
    // A null owner, this frame, or the active frame takes the normal SendCommand path.
    if (!pOwner || pOwner == this || GetActiveFrame() == pOwner) return SendCommand(nID);
    // A popup of a window that is not the active one: its own route, then this frame's.
    struct CRoute : CCmdTarget {
        CFrameWnd* pChild;
        CFrameWnd* pMainFrame;
        BOOL OnCmdMsg(UINT id, int nCode, void* pExtra) override {
            if (pChild->OnCmdMsg(id, nCode, pExtra)) return TRUE;
            return static_cast<CCmdTarget*>(pMainFrame)->OnCmdMsg(id, nCode, pExtra);
        }
    } route;
    route.pChild = pOwner;
    route.pMainFrame = this;
    CCmdUI ui(nID);
    // A greyed command returns FALSE without asking for a refresh. Unlike SendCommand, bad_alloc
    // is not counted as handled, and the refresh is requested instead of done at once.
    ui.DoUpdate(&route, TRUE);
    if (!ui.m_bEnabled) return FALSE;
    BOOL bHandled = FALSE;
    try {
        bHandled = route.OnCmdMsg(nID, CN_COMMAND, nullptr);
    } catch (const std::bad_alloc&) {
        CWinApp::ReportOutOfMemory();
    }
    CWinApp::RequestCommandUpdate();
    return bHandled;
}

void CFrameWnd::DestroyNow() {
    // The document is read before the delete, because the frame is gone afterwards. IsLiveDocument
    // checks that the document still exists before its frame counts are updated.
    CDocument* pDoc = GetActiveDocument();
    delete this;
    if (pDoc && CDocTemplate::IsLiveDocument(pDoc)) pDoc->UpdateFrameCounts();
    if (CFrameWnd* pMain = AfxGetMainFrame()) {
        // The main frame's menu and title are rebuilt, since the active child may have changed.
        pMain->OnUpdateFrameMenu();
        pMain->OnUpdateFrameTitle(TRUE);
    }
    CWinApp::RequestCommandUpdate();
}

void CFrameWnd::DragAcceptFiles(BOOL bAccept) {
    if (QMainWindow* pWindow = GetMainWindow()) pWindow->setAcceptDrops(bAccept != FALSE);
}

void CFrameWnd::OnDropFiles(const std::vector<CString>& paths) {
    if (QMainWindow* pWindow = GetMainWindow()) {
        // The window is raised first; each path is then opened in order through the application,
        // and nothing is opened when there is no application.
        pWindow->raise();
        pWindow->activateWindow();
    }
    CWinApp* pApp = AfxGetWinApp();
    if (!pApp) return;
    for (const CString& path : paths)
        pApp->OpenDocumentFile(path.GetString());
}
