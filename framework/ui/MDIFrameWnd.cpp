/*
 * Runs the main window of the MDI program, whose client area is a QMdiArea holding CMDIChildWnd
 * sub-windows. Each activation change that the area signals drives view activation notices and
 * switches the menu to the active document's menu. The title and the command states follow.
 * Commands go first to the active child (its view and document), then to this frame's map, then to
 * the application. Window menu entries are rebuilt from the area's list each time the menu opens.
 * The private part holds the area and a guarded pointer to the sub-window active last, which is
 * used to tell the previous view it lost activation.
 */
#include "MDIFrameWnd.h"

#include "DocTemplate.h"
#include "Document.h"
#include "MDIChildWnd.h"
#include "View.h"
#include "WinApp.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {
// Marks the actions this frame adds to a Window menu, so the next rebuild removes those and no
// others.
constexpr const char* kWindowListProperty = "_afxWindowList";

// Null for a null sub-window and for one that belongs to no CMDIChildWnd.
CMDIChildWnd* ChildOf(QMdiSubWindow* pSub) {
    return pSub ? dynamic_cast<CMDIChildWnd*>(AfxWndFromWidget(pSub)) : nullptr;
}
} // namespace

struct CMDIFrameWnd::MdiImpl {
    QMdiArea* pArea = nullptr;
    // Guarded: it reads null after that sub-window is deleted.
    QPointer<QMdiSubWindow> pLastActive;
};

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)

// The bar toggles belong to the main frame: a child frame, which has no bars, must not answer them.
BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_pMdi(std::make_unique<MdiImpl>()) {}

CMDIFrameWnd::~CMDIFrameWnd() {
    // Children first: their views refer to documents that may still exist.
    if (QMdiArea* pArea = GetMdiArea()) {
        // subWindowList returns a copy, so the removals that each child's destructor makes do not
        // disturb this loop.
        for (QMdiSubWindow* pSub : pArea->subWindowList())
            delete ChildOf(pSub);
    }
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT) {
    QMainWindow* pMain = GetMainWindow();
    auto* pArea = new QMdiArea(pMain);
    pArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pMain->setCentralWidget(pArea);
    m_pMdi->pArea = pArea;
    // The main window is the connection's context, so the slot no longer runs once the main window
    // is gone.
    QObject::connect(pArea, &QMdiArea::subWindowActivated, pMain,
                     [this](QMdiSubWindow* pSub) { OnSubWindowActivated(pSub); });
    return TRUE;
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow* pSub) {
    CMDIChildWnd* pOldChild = ChildOf(m_pMdi->pLastActive);
    CView* pOld = pOldChild ? pOldChild->GetActiveView() : nullptr;
    CMDIChildWnd* pChild = ChildOf(pSub);
    CView* pNew = pChild ? pChild->GetActiveView() : nullptr;
    // A null activation while MDIGetActive still finds a visible child (for example, while focus
    // is in another top-level window) keeps the last-active record and tells no view. Only a real
    // change, or a real "none", moves the record.
    if (pSub || !MDIGetActive()) {
        m_pMdi->pLastActive = pSub;
        // The old view hears of its deactivation before the new view hears of its activation; both
        // get the same pair, and re-activating the same view sends nothing.
        if (pOld && pOld != pNew) pOld->OnActivateView(FALSE, pNew, pOld);
        if (pNew && pOld != pNew) pNew->OnActivateView(TRUE, pNew, pOld);
    }
    // Menu, title and command states are refreshed on every signal, the ignored null ones
    // included.
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(TRUE);
    CWinApp::RequestCommandUpdate();
}

void CMDIFrameWnd::OnUpdateFrameMenu() {
    CMDIChildWnd* pActive = MDIGetActive();
    // With no document window open, the frame's own resource, as given to LoadFrame, supplies the
    // menu.
    SetMenuResource(pActive ? pActive->GetMenuID() : m_nIDHelp);
}

void CMDIFrameWnd::UpdateWindowList(QMenu* pMenu) {
    // Drops the entries of the previous opening, separator included.
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->property(kWindowListProperty).toBool()) {
            pMenu->removeAction(pAction);
            pAction->deleteLater();
        }
    }
    QMdiArea* pArea = GetMdiArea();
    const auto windows = pArea ? pArea->subWindowList() : QList<QMdiSubWindow*>();
    // The separator appears only when at least one window exists.
    if (!windows.isEmpty()) {
        QAction* pSeparator = pMenu->addSeparator();
        pSeparator->setProperty(kWindowListProperty, true);
    }
    int n = 0;
    for (QMdiSubWindow* pSub : windows) {
        ++n;
        QString title = pSub->windowTitle();
        auto* pAction = new QAction(
            QStringLiteral("&%1 %2").arg(n).arg(title.replace(QLatin1Char('&'), QStringLiteral("&&"))),
            pMenu);
        pAction->setProperty(kWindowListProperty, true);
        pAction->setCheckable(true);
        pAction->setChecked(pSub == pArea->currentSubWindow());
        // Guarded, so choosing the entry of a window closed after the menu was built does nothing.
        QPointer<QMdiSubWindow> pTarget = pSub;
        QObject::connect(pAction, &QAction::triggered, pMenu, [pArea, pTarget] {
            if (pTarget) pArea->setActiveSubWindow(pTarget);
        });
        pMenu->addAction(pAction);
    }
}

QMdiArea* CMDIFrameWnd::GetMdiArea() const {
    return m_pMdi->pArea;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    QMdiArea* pArea = GetMdiArea();
    QMdiSubWindow* pSub = pArea ? pArea->currentSubWindow() : nullptr;
    if (!pSub) {
        // Before the window system has activated anything, the newest visible window counts.
        const auto windows =
            pArea ? pArea->subWindowList(QMdiArea::ActivationHistoryOrder) : QList<QMdiSubWindow*>();
        // Walks the activation history from newest to oldest and takes the first window that is
        // not hidden; it gives null when none is visible.
        for (auto it = windows.rbegin(); it != windows.rend() && !pSub; ++it) {
            if (!(*it)->isHidden()) pSub = *it;
        }
    }
    return ChildOf(pSub);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* pChild = MDIGetActive();
    // With no document window, the main frame is the active frame.
    return pChild ? static_cast<CFrameWnd*>(pChild) : this;
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild ? pChild->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const {
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild ? pChild->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    // The child's own route covers its view and document; this frame's map then answers bar
    // toggles and window commands.
    if (CMDIChildWnd* pChild = MDIGetActive(); pChild && pChild->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    if (DispatchOwnCmdMsg(nID, nCode, pExtra)) return TRUE;
    CWinApp* pApp = AfxGetWinApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra);
}

void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* pActive = MDIGetActive();
    CDocument* pDoc = pActive ? pActive->GetActiveDocument() : nullptr;
    CDocTemplate* pTemplate = pDoc ? pDoc->GetDocTemplate() : nullptr;
    if (!pTemplate) return;
    // The active window is passed along with the document, and the new frame gets its initial
    // update; nothing happens without an active document that has a template.
    if (CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDoc, pActive))
        pTemplate->InitialUpdateFrame(pFrame, pDoc, TRUE);
}

void CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    QMdiArea* pArea = GetMdiArea();
    if (!pArea) return;
    switch (nID) {
    case ID_WINDOW_CASCADE:
        AfxCascadeChildren(pArea);
        break;
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        AfxTileChildren(pArea, nID == ID_WINDOW_TILE_VERT);
        break;
    case ID_WINDOW_ARRANGE: {
        // Minimised windows in a row along the bottom of the area.
        int x = 0;
        // Minimised windows are placed left to right along the viewport's bottom edge, each
        // starting where the last ended: two 160-wide icons land at x 0 and 160. Other windows
        // stay where they are.
        for (QMdiSubWindow* pSub : pArea->subWindowList()) {
            if (!pSub->isMinimized()) continue;
            QSize size = pSub->size();
            pSub->move(x, pArea->viewport()->height() - size.height());
            x += size.width();
        }
        break;
    }
    default:
        break;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) {
    // Every window command is greyed while no document window is open.
    pCmdUI->Enable(MDIGetActive() != nullptr);
}
