/*
 * Builds the Qt main window and MDI sub-windows behind CFrameWnd, CMDIFrameWnd and CMDIChildWnd,
 * and routes commands between them. LoadFrame makes one shared QAction per command id found in the
 * menu and accelerator resources. Menu items, aliases and keys all call SendCommand, which checks
 * the command's state through UpdateCommand and then dispatches it along view, frame and
 * application. UpdateCommandActions pushes the enabled and check states onto every action, and
 * AfxRequestCommandUpdate folds many requests into one refresh per event-loop pass through
 * bUpdatePending. Closing a child window goes through DestroyWindow, which waits while the
 * document is walked and then closes either the whole document or this frame alone;
 * AfxDestroyFrame then renumbers titles and resets the menu bar.
 */
#include "Frame.h"

#include "Bars.h"
#include "DocTemplate.h"
#include "Document.h"
#include "Internal.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <new>

namespace {
// Dynamic properties set on Qt objects: the command id on actions, markers on the recent-file and
// window menus, and a marker on the window-list entries that are rebuilt each time the menu opens.
constexpr const char* kCommandProperty = "_afxCommand";
constexpr const char* kMruMenuProperty = "_afxMruMenu";
constexpr const char* kWindowMenuProperty = "_afxWindowMenu";
constexpr const char* kWindowListProperty = "_afxWindowList";

// Yields 0 for a null action or one without the command property, such as separators and
// window-list entries; callers treat 0 as "no command".
UINT CommandOf(const QAction* pAction) {
    QVariant v = pAction ? pAction->property(kCommandProperty) : QVariant();
    return v.isValid() ? v.toUInt() : 0;
}

// The first caption that any menu gives the command: its menu resource first.
const char* FindCaption(const std::vector<CMenuItemDef>& items, UINT nID) {
    // The search is depth-first, so a popup's items are searched before its later siblings. Grey
    // items are skipped, so a fixed-grey placeholder never names the shared action.
    for (const CMenuItemDef& item : items) {
        if (item.kind == CMenuItemDef::Kind::Command && item.nID == nID && !item.bGrayed)
            return item.pszCaption;
        if (item.kind == CMenuItemDef::Kind::Popup) {
            if (const char* p = FindCaption(item.items, nID)) return p;
        }
    }
    return nullptr;
}

// Ids may repeat across menus. That is harmless because AfxEnsureCommandAction returns the action
// that already exists.
void CollectCommands(const std::vector<CMenuItemDef>& items, std::vector<UINT>& ids) {
    for (const CMenuItemDef& item : items) {
        if (item.kind == CMenuItemDef::Kind::Command)
            ids.push_back(item.nID);
        else if (item.kind == CMenuItemDef::Kind::Popup)
            CollectCommands(item.items, ids);
    }
}

// Qt reads '&' as a mnemonic marker, so a literal one must be doubled: "A&B.txt" becomes
// "A&&B.txt" and shows as typed.
QString EscapeAmpersands(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

// The main window of a frame: its close box is the frame's Exit, and status tips are the frame's
// to show (Qt's own would wipe the prompt with an empty tip).
class CFrameMainWindow : public QMainWindow {
public:
    explicit CFrameMainWindow(CFrameWnd* pFrame) : m_pFrame(pFrame) {}
    // Compared with the application's m_pMainWnd in closeEvent to decide whether closing means
    // Exit.
    CFrameWnd* m_pFrame;

protected:
    bool event(QEvent* pEvent) override {
        // Swallowing status-tip events keeps the prompt that the menus set through SetMessageText.
        // Activation schedules a refresh of the command states.
        if (pEvent->type() == QEvent::StatusTip) return true;
        if (pEvent->type() == QEvent::WindowActivate) AfxRequestCommandUpdate();
        return QMainWindow::event(pEvent);
    }

    void closeEvent(QCloseEvent* pEvent) override;
};

// A document window's sub-window: closing it asks the document first.
class CChildSubWindow : public QMdiSubWindow {
public:
    explicit CChildSubWindow(QWidget* pParent) : QMdiSubWindow(pParent) {}

protected:
    void closeEvent(QCloseEvent* pEvent) override;
};

struct CFrameWnd::Impl {
    // Each QPointer reads null once its QAction is deleted. Such entries are then skipped rather
    // than dereferenced.
    std::map<UINT, QPointer<QAction>> actions;              // one shared action per command id
    std::map<UINT, std::vector<QPointer<QAction>>> aliases; // menu items whose caption differs
    // Built once per menu resource and reused whenever SetMenuBar switches back to that id.
    std::map<UINT, std::vector<QMenu*>> menuBars;           // the top-level popups of each menu resource
    // SetMenuBar does nothing when asked for the id already shown; 0 means none has been shown
    // yet.
    UINT nCurrentMenu = 0;
    QString strTitle;
    QPointer<QWidget> pToolBar;
    QPointer<QWidget> pStatusWidget;
    CStatusBar* pStatusBar = nullptr;
    QMdiArea* pMdiArea = nullptr;
    // Set while a refresh is queued, so that further requests in the same pass add no second
    // timer.
    bool bUpdatePending = false;
    // The sub-window whose view last received OnActivateView(TRUE), so that the next activation
    // can deactivate that view.
    QPointer<QMdiSubWindow> pLastActive;
};

// Lets the framework's helpers below reach a frame's insides.
struct CFrameAccess {
    using Impl = CFrameWnd::Impl;
    static Impl& Of(const CFrameWnd* pFrame) { return *pFrame->m_pImpl; }
    static UINT MenuOf(const CFrameWnd* pFrame) { return pFrame->m_nIDHelp; }
    // 0 means the window title carries no ":n" suffix.
    static void SetWindowNumber(CMDIChildWnd* pFrame, int n) { pFrame->m_nWindow = n; }
};

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
END_MESSAGE_MAP()

// The bar toggles belong to the main frame: a child frame, which has no bars, must not answer them.
BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() : m_pImpl(std::make_unique<Impl>()) {}

CFrameWnd::~CFrameWnd() {
    // Clears the application's main-window pointer so that nothing reaches this frame through it
    // after destruction.
    if (CWinApp* pApp = AfxGetWinApp(); pApp && pApp->m_pMainWnd == this) pApp->m_pMainWnd = nullptr;
}

QMainWindow* CFrameWnd::GetMainWindow() const {
    return qobject_cast<QMainWindow*>(GetWidget());
}

CFrameWnd* CFrameWnd::GetActiveFrame() {
    // A plain frame is its own active frame; CMDIFrameWnd returns its active child instead.
    return this;
}

CView* CFrameWnd::GetActiveView() const {
    // The base frame has no view, so the base GetActiveDocument returns null unless a subclass
    // supplies a view.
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
    auto it = m_pImpl->actions.find(nID);
    // Null both for an unknown id and for an action whose QAction has been deleted.
    return it == m_pImpl->actions.end() ? nullptr : it->second.data();
}

// Creates the shared action at most once per id, and returns null without a main window or for id
// 0. Its caption is the first non-grey caption found across the menu resources in order, and the
// text is empty when no menu names the command (for example an accelerator-only command).
// Triggering the action goes through SendCommand, so the enabled check runs before dispatch.
QAction* AfxEnsureCommandAction(CFrameWnd* pFrame, UINT nID) {
    if (QAction* p = pFrame->GetCommandAction(nID)) return p;
    QMainWindow* pMain = pFrame->GetMainWindow();
    if (!pMain || nID == 0) return nullptr;
    auto* pAction = new QAction(pMain);
    pAction->setProperty(kCommandProperty, nID);
    const char* pszCaption = nullptr;
    if (const CResourceTables* pTables = AfxGetResources()) {
        for (const CMenuDef& menu : pTables->menus) {
            if ((pszCaption = FindCaption(menu.items, nID))) break;
        }
    }
    pAction->setText(QString::fromUtf8(pszCaption ? pszCaption : ""));
    pAction->setIconVisibleInMenu(false);
    QObject::connect(pAction, &QAction::triggered, pMain, [pFrame, nID] { pFrame->SendCommand(nID); });
    pMain->addAction(pAction); // so that its keys work wherever the focus is in the window
    CFrameAccess::Of(pFrame).actions[nID] = pAction;
    return pAction;
}

// A menu item for nID: the shared action, or an alias when the caption differs or is fixed grey.
static QAction* MenuActionFor(CFrameWnd* pFrame, const CMenuItemDef& item, QMenu* pMenu,
                              std::map<UINT, std::vector<QPointer<QAction>>>& aliases) {
    // The shared action serves only when it is enabled-capable and has the same caption. For
    // example, if the shared caption is "&Close" and another menu lists the same id as "&Close
    // Window", that menu gets an alias.
    QAction* pShared = AfxEnsureCommandAction(pFrame, item.nID);
    QString caption = QString::fromUtf8(item.pszCaption);
    if (!item.bGrayed && pShared && pShared->text() == caption) return pShared;
    auto* pAlias = new QAction(caption, pMenu);
    pAlias->setProperty(kCommandProperty, item.nID);
    // A grey alias is never entered in the alias map, so UpdateCommandActions never enables it.
    if (item.bGrayed) {
        pAlias->setEnabled(false);
    } else {
        QObject::connect(pAlias, &QAction::triggered, pMenu,
                         [pFrame, id = item.nID] { pFrame->SendCommand(id); });
        // Registered aliases take the shared action's state on each UpdateCommandActions.
        aliases[item.nID].push_back(pAlias);
    }
    return pAlias;
}

static void FillMenu(CFrameWnd* pFrame, QMenu* pMenu, const std::vector<CMenuItemDef>& items,
                     std::map<UINT, std::vector<QPointer<QAction>>>& aliases);

// Hooks the menu so that, before showing, all command states are refreshed and the recent-file and
// window sections are rebuilt; hovering shows the command's prompt; hiding restores the idle
// message.
static void PrepareMenu(CFrameWnd* pFrame, QMenu* pMenu) {
    QObject::connect(pMenu, &QMenu::aboutToShow, pMenu, [pFrame, pMenu] {
        pFrame->UpdateCommandActions();
        // In a recent-file menu, the placeholder is visible only when the list is empty, and entry
        // k is visible when k is less than the file count. With two files, ID_FILE_MRU_FILE1 and
        // ID_FILE_MRU_FILE2 show as "&1 path" and "&2 path", the other two entries are hidden, and
        // so is the placeholder.
        if (pMenu->property(kMruMenuProperty).toBool()) {
            CWinApp* pApp = AfxGetWinApp();
            size_t nFiles = pApp ? pApp->GetRecentFileList().size() : 0;
            for (QAction* pAction : pMenu->actions()) {
                UINT nID = CommandOf(pAction);
                if (nID < ID_FILE_MRU_FILE1 || nID > ID_FILE_MRU_FILE4) continue;
                // The placeholder is the disabled alias that FillMenu added; the four shared
                // recent-file actions never match, because each equals GetCommandAction(nID).
                bool bPlaceholder = !pAction->isEnabled() && pAction != pFrame->GetCommandAction(nID);
                size_t index = nID - ID_FILE_MRU_FILE1;
                if (bPlaceholder) {
                    pAction->setVisible(nFiles == 0);
                } else {
                    pAction->setVisible(index < nFiles);
                    if (index < nFiles)
                        pAction->setText(QStringLiteral("&%1 %2").arg(index + 1).arg(EscapeAmpersands(
                            QString::fromUtf8(pApp->GetRecentFileList()[index].GetString()))));
                }
            }
        }
        // Previous window entries are removed and deleted later, outside this signal handler. Then
        // a separator and one checkable entry per sub-window are added in subWindowList order, and
        // the current sub-window's entry is checked.
        if (pMenu->property(kWindowMenuProperty).toBool()) {
            for (QAction* pAction : pMenu->actions()) {
                if (pAction->property(kWindowListProperty).toBool()) {
                    pMenu->removeAction(pAction);
                    pAction->deleteLater();
                }
            }
            auto* pMDI = dynamic_cast<CMDIFrameWnd*>(pFrame);
            QMdiArea* pArea = pMDI ? pMDI->GetMdiArea() : nullptr;
            const auto windows = pArea ? pArea->subWindowList() : QList<QMdiSubWindow*>();
            if (!windows.isEmpty()) {
                QAction* pSeparator = pMenu->addSeparator();
                pSeparator->setProperty(kWindowListProperty, true);
            }
            int n = 0;
            for (QMdiSubWindow* pSub : windows) {
                ++n;
                auto* pAction = new QAction(
                    QStringLiteral("&%1 %2").arg(n).arg(EscapeAmpersands(pSub->windowTitle())), pMenu);
                pAction->setProperty(kWindowListProperty, true);
                pAction->setCheckable(true);
                pAction->setChecked(pSub == pArea->currentSubWindow());
                // A QPointer, so that choosing an entry whose sub-window has closed in the
                // meantime does nothing.
                QPointer<QMdiSubWindow> pTarget = pSub;
                QObject::connect(pAction, &QAction::triggered, pMenu, [pArea, pTarget] {
                    if (pTarget) pArea->setActiveSubWindow(pTarget);
                });
                pMenu->addAction(pAction);
            }
        }
    });
    QObject::connect(pMenu, &QMenu::hovered, pMenu, [pFrame](QAction* pAction) {
        // Items without a command id get an empty prompt.
        UINT nID = CommandOf(pAction);
        QByteArray prompt = nID ? AfxLoadPrompt(nID).toUtf8() : QByteArray();
        pFrame->SetMessageText(prompt.constData());
    });
    QObject::connect(pMenu, &QMenu::aboutToHide, pMenu, [pFrame] {
        // Deferred to the next event-loop pass: when the menu hides because another menu or a
        // submenu opens, a popup is still active and the prompt is kept. The idle text returns
        // only once no popup remains.
        QTimer::singleShot(0, pFrame->GetWidget(), [pFrame] {
            if (!QApplication::activePopupWidget()) pFrame->SetMessageText(nullptr);
        });
    });
}

static void FillMenu(CFrameWnd* pFrame, QMenu* pMenu, const std::vector<CMenuItemDef>& items,
                     std::map<UINT, std::vector<QPointer<QAction>>>& aliases) {
    // Each menu, including every submenu reached by the recursion below, gets its own show, hover
    // and hide hooks.
    PrepareMenu(pFrame, pMenu);
    for (const CMenuItemDef& item : items) {
        switch (item.kind) {
        case CMenuItemDef::Kind::Separator:
            pMenu->addSeparator();
            break;
        case CMenuItemDef::Kind::Popup: {
            QMenu* pSub = pMenu->addMenu(QString::fromUtf8(item.pszCaption));
            FillMenu(pFrame, pSub, item.items, aliases);
            break;
        }
        case CMenuItemDef::Kind::Command:
            // A recent-file placeholder becomes a grey copy of itself followed by the four shared
            // recent-file actions, all hidden here. The aboutToShow hook decides which of them
            // appear.
            if (item.nID == ID_FILE_MRU_FILE1) {
                // The recent files stand where their placeholder stands.
                pMenu->setProperty(kMruMenuProperty, true);
                CMenuItemDef placeholder = item;
                placeholder.bGrayed = true;
                pMenu->addAction(MenuActionFor(pFrame, placeholder, pMenu, aliases));
                for (UINT nID = ID_FILE_MRU_FILE1; nID <= ID_FILE_MRU_FILE4; ++nID) {
                    QAction* pAction = AfxEnsureCommandAction(pFrame, nID);
                    pAction->setVisible(false);
                    pMenu->addAction(pAction);
                }
                break;
            }
            // The menu holding Window New or Cascade is marked, so the open windows are listed at
            // its end.
            if (item.nID == ID_WINDOW_NEW || item.nID == ID_WINDOW_CASCADE)
                pMenu->setProperty(kWindowMenuProperty, true);
            pMenu->addAction(MenuActionFor(pFrame, item, pMenu, aliases));
            break;
        }
    }
}

// Builds a QMenu for a popup resource item (used by CMenu for popup menus).
QMenu* AfxBuildPopupMenu(CFrameWnd* pFrame, const std::vector<CMenuItemDef>& items, QWidget* pParent) {
    // Its aliases join the frame's shared map, so popup items follow the same enabled and check
    // states as the menu bar.
    auto* pMenu = new QMenu(pParent);
    FillMenu(pFrame, pMenu, items, CFrameAccess::Of(pFrame).aliases);
    return pMenu;
}

// Does nothing without a main window, for the menu already shown, or for an unknown resource. Only
// Popup items at the top level become bar entries. The popups are parented to the main window and
// cached in menuBars, so switching back to an id reuses them.
static void SetMenuBar(CFrameWnd* pFrame, CFrameAccess::Impl& impl, UINT nMenuID) {
    QMainWindow* pMain = pFrame->GetMainWindow();
    if (!pMain || impl.nCurrentMenu == nMenuID) return;
    const CMenuDef* pDef = AfxFindMenu(nMenuID);
    if (!pDef) return;
    auto it = impl.menuBars.find(nMenuID);
    if (it == impl.menuBars.end()) {
        std::vector<QMenu*> popups;
        for (const CMenuItemDef& item : pDef->items) {
            if (item.kind != CMenuItemDef::Kind::Popup) continue;
            auto* pMenu = new QMenu(QString::fromUtf8(item.pszCaption), pMain);
            FillMenu(pFrame, pMenu, item.items, impl.aliases);
            popups.push_back(pMenu);
        }
        it = impl.menuBars.emplace(nMenuID, std::move(popups)).first;
    }
    pMain->menuBar()->clear();
    for (QMenu* pMenu : it->second)
        pMain->menuBar()->addMenu(pMenu);
    impl.nCurrentMenu = nMenuID;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd*) {
    // Keeps the frame's resource id; CFrameAccess::MenuOf reads it back as the menu to show when
    // no child is active.
    m_nIDHelp = nIDResource;
    m_dwStyle = dwDefaultStyle;
    auto* pMain = new CFrameMainWindow(this);
    SetOwnedWidget(pMain);
    // Closing only hides the window; the frame object owns its lifetime.
    pMain->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto* pMDI = dynamic_cast<CMDIFrameWnd*>(this)) {
        auto* pArea = new QMdiArea(pMain);
        pArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        pMain->setCentralWidget(pArea);
        m_pImpl->pMdiArea = pArea;
        // On each activation: works out the old and new views, notifies them, switches the menu
        // bar to the active child's menu (or the frame's own when there is none), retitles the
        // frame and schedules a command refresh.
        QObject::connect(pArea, &QMdiArea::subWindowActivated, pMain, [pMDI](QMdiSubWindow* pSub) {
            CFrameAccess::Impl& impl = CFrameAccess::Of(pMDI);
            CView* pOld = nullptr;
            if (auto* pOldChild = impl.pLastActive
                                      ? dynamic_cast<CMDIChildWnd*>(AfxWndFromWidget(impl.pLastActive))
                                      : nullptr)
                pOld = pOldChild->GetActiveView();
            auto* pChild = pSub ? dynamic_cast<CMDIChildWnd*>(AfxWndFromWidget(pSub)) : nullptr;
            CView* pNew = pChild ? pChild->GetActiveView() : nullptr;
            // When Qt reports no window but MDIGetActive still finds one (its fallback),
            // activation is left as it was, so the views are not told of a change that did not
            // happen.
            if (pSub || !pMDI->MDIGetActive()) {
                impl.pLastActive = pSub;
                if (pOld && pOld != pNew) pOld->OnActivateView(FALSE, pNew, pOld);
                if (pNew && pOld != pNew) pNew->OnActivateView(TRUE, pNew, pOld);
            }
            CMDIChildWnd* pActive = pMDI->MDIGetActive();
            SetMenuBar(pMDI, impl, pActive ? pActive->GetMenuID() : CFrameAccess::MenuOf(pMDI));
            pMDI->OnUpdateFrameTitle(TRUE);
            AfxRequestCommandUpdate();
        });
    }
    // One action per command id of every resource, so that menus, tool bar and keys share them.
    std::vector<UINT> ids;
    // Creating every action up front lets the tool bar and keys find commands that no menu has
    // shown yet.
    if (const CResourceTables* pTables = AfxGetResources()) {
        for (const CMenuDef& menu : pTables->menus)
            CollectCommands(menu.items, ids);
        for (const CAccelTableDef& table : pTables->accelerators) {
            for (const CAccelDef& row : table.rows)
                ids.push_back(row.nID);
        }
    }
    for (UINT nID : ids)
        AfxEnsureCommandAction(this, nID);
    // Keys come only from the accelerator table with the frame's id. Rows sharing an id become one
    // action with several shortcuts, and WindowShortcut lets them fire from anywhere in the main
    // window, children included.
    if (const CAccelTableDef* pAccel = AfxFindAccelerators(nIDResource)) {
        std::map<UINT, QList<QKeySequence>> keys;
        for (const CAccelDef& row : pAccel->rows)
            keys[row.nID].append(QKeySequence(QString::fromUtf8(row.pszKeys)));
        for (auto& [nID, list] : keys) {
            QAction* pAction = AfxEnsureCommandAction(this, nID);
            pAction->setShortcuts(list);
            pAction->setShortcutContext(Qt::WindowShortcut);
        }
    }
    // Built after the actions exist, so that menu items reuse them instead of creating their own.
    SetMenuBar(this, *m_pImpl, nIDResource);
    QIcon icon = AfxLoadIcon(nIDResource);
    if (!icon.isNull()) pMain->setWindowIcon(icon);
    m_pImpl->strTitle = AfxLoadString(nIDResource);
    // The string resource with the frame's id gives the title; when it is empty, the application
    // title is used.
    if (m_pImpl->strTitle.isEmpty()) m_pImpl->strTitle = AfxGetAppTitle();
    pMain->resize(800, 600);

    CREATESTRUCT cs{dwDefaultStyle};
    int nResult = 0;
    // A Create entry in the message map takes precedence over the virtual OnCreate. Either may
    // return -1, which detaches and deletes the widget and fails the load.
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
    // Any focus change in the application schedules a command refresh, since the active view may
    // have changed.
    QObject::connect(qApp, &QApplication::focusChanged, pMain, [] { AfxRequestCommandUpdate(); });
    UpdateCommandActions();
    return TRUE;
}

void CFrameMainWindow::closeEvent(QCloseEvent* pEvent) {
    CWinApp* pApp = AfxGetWinApp();
    // While any document is walked, Exit is refused and one retry is queued. The static flag keeps
    // repeated clicks from queueing more than one retry, and the retry closes the window again
    // only if it still exists.
    if (AfxIsAnyDocumentWalked()) {
        // Exit waits for the loop to end, then asks again.
        pEvent->ignore();
        static bool s_bQueued = false;
        if (!s_bQueued) {
            s_bQueued = true;
            QPointer<QMainWindow> pSelf = this;
            AfxQueueAfterWalk(nullptr, [pSelf] {
                s_bQueued = false;
                if (pSelf) pSelf->close();
            });
        }
        return;
    }
    // Only the application's main frame prompts: a Cancel in SaveAllModified keeps the window
    // open, and documents are closed only after every prompt agreed.
    if (pApp && m_pFrame == pApp->m_pMainWnd) {
        if (!pApp->SaveAllModified()) {
            pEvent->ignore();
            return;
        }
        pApp->CloseAllDocuments(FALSE);
    }
    pEvent->accept();
}

void CChildSubWindow::closeEvent(QCloseEvent* pEvent) {
    // The frame decides; Qt must not delete or hide the window by itself.
    pEvent->ignore();
    auto* pChild = dynamic_cast<CMDIChildWnd*>(AfxWndFromWidget(this));
    if (!pChild) {
        pEvent->accept();
        return;
    }
    pChild->DestroyWindow();
}

void CFrameWnd::SetMessageText(const char* lpszText) {
    // Without a registered status bar the text is dropped; a null text shows the idle string.
    if (!m_pImpl->pStatusBar) return;
    if (lpszText) {
        m_pImpl->pStatusBar->SetPaneText(0, lpszText);
    } else {
        QByteArray idle = AfxLoadString(AFX_IDS_IDLEMESSAGE).toUtf8();
        m_pImpl->pStatusBar->SetPaneText(0, idle.constData());
    }
}

void AfxRegisterControlBar(CFrameWnd* pFrame, UINT nBarID, QWidget* pBar, CStatusBar* pStatusBar) {
    CFrameAccess::Impl& impl = CFrameAccess::Of(pFrame);
    // The status-bar id records both the widget and the CStatusBar used for text. Any other id
    // becomes the single tool bar, replacing one registered earlier.
    if (nBarID == AFX_IDW_STATUS_BAR) {
        impl.pStatusWidget = pBar;
        impl.pStatusBar = pStatusBar;
    } else {
        impl.pToolBar = pBar;
    }
}

void CFrameWnd::ShowControlBar(UINT nBarID, BOOL bShow) {
    QWidget* pBar = nBarID == AFX_IDW_STATUS_BAR ? m_pImpl->pStatusWidget.data() : m_pImpl->pToolBar.data();
    if (pBar) pBar->setVisible(bShow != FALSE);
    AfxRequestCommandUpdate();
}

BOOL CFrameWnd::IsControlBarVisible(UINT nBarID) const {
    QWidget* pBar = nBarID == AFX_IDW_STATUS_BAR ? m_pImpl->pStatusWidget.data() : m_pImpl->pToolBar.data();
    // isHidden rather than isVisible, so a bar still counts as shown while the main window itself
    // is hidden.
    return pBar && !pBar->isHidden();
}

void CFrameWnd::OnBarCheck(UINT nID) {
    ShowControlBar(nID, !IsControlBarVisible(nID));
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    QWidget* pBar =
        pCmdUI->m_nID == ID_VIEW_STATUS_BAR ? m_pImpl->pStatusWidget.data() : m_pImpl->pToolBar.data();
    // Disabled when no such bar was registered, and checked while it is shown.
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(IsControlBarVisible(pCmdUI->m_nID) ? 1 : 0);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    QMainWindow* pMain = GetMainWindow();
    if (!pMain) return;
    QString title = m_pImpl->strTitle;
    // With FWS_ADDTOTITLE and an active child, the child's caption is appended: "App" becomes "App
    // - Doc1:2". A plain frame is its own active frame, so it adds nothing.
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE)) {
        CFrameWnd* pActive = GetActiveFrame();
        if (pActive && pActive != this && pActive->GetWidget())
            title += QStringLiteral(" - ") + pActive->GetWidget()->windowTitle();
    }
    pMain->setWindowTitle(title);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    // Routing order: active view first, then this frame's own map, then the application.
    if (CView* pView = GetActiveView(); pView && pView->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    if (DispatchOwnCmdMsg(nID, nCode, pExtra)) return TRUE;
    CWinApp* pApp = AfxGetWinApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra);
}

BOOL CFrameWnd::UpdateCommand(UINT nID, CCmdUI* pCmdUI) {
    pCmdUI->m_nID = nID;
    BOOL bFound = pCmdUI->DoUpdate(this, TRUE);
    // The handlers' answer stands, except that a list-changing command is forced off while the
    // active frame's document is walked.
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
    // The state is checked again right before dispatch, so a disabled command reached through a
    // key does nothing.
    if (ui.m_bEnabled) {
        QPointer<QWidget> pAlive = GetWidget();
        try {
            bHandled = OnCmdMsg(nID, CN_COMMAND, nullptr);
        } catch (const std::bad_alloc&) {
            // Out of memory is reported and the command counts as handled.
            AfxReportOutOfMemory();
            bHandled = TRUE;
        }
        // If the handler destroyed the window (Close, for example), the frame is not touched
        // again.
        if (!pAlive) return bHandled;
    }
    UpdateCommandActions();
    return bHandled;
}

static void ApplyState(QAction* pAction, const CCmdUI& ui) {
    if (!pAction) return;
    pAction->setEnabled(ui.m_bEnabled != FALSE);
    // A check state applies only when a handler set m_nCheck to 0 or more; once made checkable, an
    // action stays checkable.
    if (ui.m_nCheck >= 0) {
        pAction->setCheckable(true);
        pAction->setChecked(ui.m_nCheck != 0);
    }
}

void CFrameWnd::UpdateCommandActions() {
    // Cleared first, so a refresh already queued finds nothing pending and skips a second pass.
    m_pImpl->bUpdatePending = false;
    for (auto& [nID, pAction] : m_pImpl->actions) {
        if (!pAction) continue;
        CCmdUI ui(nID);
        UpdateCommand(nID, &ui);
        ApplyState(pAction, ui);
        auto it = m_pImpl->aliases.find(nID);
        if (it == m_pImpl->aliases.end()) continue;
        auto& list = it->second;
        // Aliases whose menus were deleted are pruned before their states are set.
        list.erase(std::remove_if(list.begin(), list.end(), [](const QPointer<QAction>& p) { return !p; }),
                   list.end());
        for (auto& pAlias : list)
            ApplyState(pAlias, ui);
    }
}

void AfxRequestCommandUpdate() {
    CFrameWnd* pFrame = AfxGetMainFrame();
    // Refreshes only the main frame, and does nothing before it has a widget. Parenting the timer
    // to that widget drops the refresh if the widget is destroyed first.
    if (!pFrame || !pFrame->GetWidget() || CFrameAccess::Of(pFrame).bUpdatePending) return;
    CFrameAccess::Of(pFrame).bUpdatePending = true;
    QTimer::singleShot(0, pFrame->GetWidget(), [pFrame] {
        if (CFrameAccess::Of(pFrame).bUpdatePending) pFrame->UpdateCommandActions();
    });
}

BOOL AfxSendCommandFrom(CFrameWnd* pOwner, UINT nID) {
    CFrameWnd* pMain = AfxGetMainFrame();
    // When there is no owner, or the owner is the main frame or its active child, the normal
    // SendCommand path applies.
    if (!pOwner || pOwner == pMain || !pMain || pMain->GetActiveFrame() == pOwner) {
        return pMain ? pMain->SendCommand(nID) : FALSE;
    }
    // A popup of a window that is not the active one: its own route, then the main frame's.
    struct CRoute : CCmdTarget {
        CFrameWnd* pChild;
        CFrameWnd* pMainFrame;
        BOOL OnCmdMsg(UINT id, int nCode, void* pExtra) override {
            if (pChild->OnCmdMsg(id, nCode, pExtra)) return TRUE;
            return static_cast<CCmdTarget*>(pMainFrame)->OnCmdMsg(id, nCode, pExtra);
        }
    } route;
    route.pChild = pOwner;
    route.pMainFrame = pMain;
    CCmdUI ui(nID);
    // The state is taken along the same route: the owner's chain first, then the main frame's. A
    // disabled command returns FALSE without dispatch.
    ui.DoUpdate(&route, TRUE);
    if (!ui.m_bEnabled) return FALSE;
    BOOL bHandled = FALSE;
    try {
        bHandled = route.OnCmdMsg(nID, CN_COMMAND, nullptr);
    } catch (const std::bad_alloc&) {
        AfxReportOutOfMemory();
    }
    AfxRequestCommandUpdate();
    return bHandled;
}

// ---- CMDIFrameWnd

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() {
    // Children first: their views refer to documents that may still exist.
    if (QMdiArea* pArea = GetMdiArea()) {
        // subWindowList returns a copy, so a child's destructor removing its sub-window does not
        // disturb the loop.
        for (QMdiSubWindow* pSub : pArea->subWindowList()) {
            if (auto* pChild = dynamic_cast<CMDIChildWnd*>(AfxWndFromWidget(pSub))) delete pChild;
        }
    }
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd) {
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd);
}

QMdiArea* CMDIFrameWnd::GetMdiArea() const {
    return CFrameAccess::Of(this).pMdiArea;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    QMdiArea* pArea = GetMdiArea();
    QMdiSubWindow* pSub = pArea ? pArea->currentSubWindow() : nullptr;
    // ActivationHistoryOrder lists the most recently activated window last, so the walk from the
    // end takes the newest one that is not hidden.
    if (!pSub) {
        // Before the window system has activated anything, the newest visible window counts.
        const auto windows =
            pArea ? pArea->subWindowList(QMdiArea::ActivationHistoryOrder) : QList<QMdiSubWindow*>();
        for (auto it = windows.rbegin(); it != windows.rend() && !pSub; ++it) {
            if (!(*it)->isHidden()) pSub = *it;
        }
    }
    return pSub ? dynamic_cast<CMDIChildWnd*>(AfxWndFromWidget(pSub)) : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* pChild = MDIGetActive();
    // Without an active child, the frame itself stands as active, so frame-level commands still
    // route and update.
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
    // Opens another window on the active document through its template; does nothing without an
    // active document or template.
    if (CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDoc, pActive))
        pTemplate->InitialUpdateFrame(pFrame, pDoc, TRUE);
}

void CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    QMdiArea* pArea = GetMdiArea();
    if (!pArea) return;
    switch (nID) {
    case ID_WINDOW_CASCADE:
        pArea->cascadeSubWindows();
        break;
    case ID_WINDOW_TILE_HORZ:
    // Both tile commands give the same tiling.
    case ID_WINDOW_TILE_VERT:
        pArea->tileSubWindows();
        break;
    case ID_WINDOW_ARRANGE: {
        // Minimised windows in a row along the bottom of the area.
        int x = 0;
        // For example, two minimised windows of 160 by 30 in a 500-pixel-high viewport land at (0,
        // 470) and (160, 470).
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

void CMDIFrameWnd::OnWindowList(UINT nID) {
    QMdiArea* pArea = GetMdiArea();
    const auto windows = pArea ? pArea->subWindowList() : QList<QMdiSubWindow*>();
    // A signed index, so that ids below AFX_IDM_FIRST_MDICHILD give a negative value and are
    // ignored, as are ids past the last window.
    qsizetype index = static_cast<qsizetype>(nID) - AFX_IDM_FIRST_MDICHILD;
    if (index >= 0 && index < windows.size()) pArea->setActiveSubWindow(windows[index]);
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) {
    // Counts the fallback window of MDIGetActive as active.
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// ---- CMDIChildWnd

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() {
    CView* pView = m_pView;
    // m_pView is cleared before deletion, so code reached while the view is destroyed sees no
    // view. The sub-window is then taken out of the area.
    m_pView = nullptr;
    delete pView;
    QMdiSubWindow* pSub = GetSubWindow();
    if (pSub && pSub->mdiArea()) pSub->mdiArea()->removeSubWindow(pSub);
}

BOOL CMDIChildWnd::Create(CMDIFrameWnd* pParent, CDocTemplate* pTemplate, CDocument*) {
    // Fails without an MDI area. The template's resource id serves as the menu and icon id of the
    // window.
    QMdiArea* pArea = pParent ? pParent->GetMdiArea() : nullptr;
    if (!pArea) return FALSE;
    m_pMDIFrame = pParent;
    m_nIDMenu = pTemplate ? pTemplate->GetResourceID() : 0;
    auto* pSub = new CChildSubWindow(nullptr);
    pSub->setAttribute(Qt::WA_DeleteOnClose, false);
    SetOwnedWidget(pSub);
    QIcon icon = AfxLoadIcon(m_nIDMenu);
    if (!icon.isNull()) pSub->setWindowIcon(icon);
    pArea->addSubWindow(pSub);
    // Sized to three quarters of the viewport: 800 by 600 gives 600 by 450.
    pSub->resize(pArea->viewport()->width() * 3 / 4, pArea->viewport()->height() * 3 / 4);
    return TRUE;
}

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const {
    return qobject_cast<QMdiSubWindow*>(GetWidget());
}

void CMDIChildWnd::SetView(CView* pView) {
    // The view is recorded even without a widget; only a widget becomes the sub-window's content
    // and takes focus.
    m_pView = pView;
    if (QMdiSubWindow* pSub = GetSubWindow(); pSub && pView && pView->GetWidget()) {
        pSub->setWidget(pView->GetWidget());
        pView->GetWidget()->setFocus();
    }
}

void CMDIChildWnd::MDIActivate() {
    QMdiSubWindow* pSub = GetSubWindow();
    if (pSub && pSub->mdiArea()) pSub->mdiArea()->setActiveSubWindow(pSub);
}

CView* CMDIChildWnd::GetActiveView() const {
    return m_pView;
}

CDocument* CMDIChildWnd::GetActiveDocument() const {
    return m_pView ? m_pView->GetDocument() : nullptr;
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (m_pView && m_pView->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    return DispatchOwnCmdMsg(nID, nCode, pExtra);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL) {
    QMdiSubWindow* pSub = GetSubWindow();
    CDocument* pDoc = GetActiveDocument();
    if (!pSub || !pDoc) return;
    QString title = QString::fromUtf8(pDoc->GetTitle().GetString());
    // The document title, plus ":n" when the document has several windows: "Doc1:2".
    if (m_nWindow > 0) title += QStringLiteral(":%1").arg(m_nWindow);
    pSub->setWindowTitle(title);
}

BOOL CMDIChildWnd::DestroyWindow() {
    CDocument* pDoc = GetActiveDocument();
    // The close is queued as a later close() of the sub-window, which comes back here once the
    // walk has ended. The QPointer skips it if the window has gone by then.
    if (pDoc && pDoc->IsBeingWalked()) {
        // The loop over this document's lists must end first; then the close is asked again.
        QPointer<QWidget> pSub = GetWidget();
        AfxQueueAfterWalk(pDoc, [pSub] {
            if (pSub) pSub->close();
        });
        return FALSE;
    }
    if (pDoc && !pDoc->CanCloseFrame(this)) return FALSE;
    // bLast stays true when every view of the document sits in this frame. The whole document then
    // closes (and with it this frame); otherwise only this frame goes.
    bool bLast = true;
    if (pDoc) {
        for (POSITION pos = pDoc->GetFirstViewPosition(); pos;) {
            CView* pView = pDoc->GetNextView(pos);
            if (pView->GetParentFrame() != this) bLast = false;
        }
    }
    if (pDoc && bLast)
        pDoc->OnCloseDocument();
    else
        AfxDestroyFrame(this);
    return TRUE;
}

void AfxDestroyFrame(CFrameWnd* pFrame) {
    if (!pFrame) return;
    // The document is read before the frame is deleted, since it is reached through the frame's
    // view. Titles are redone only if the document is still live afterwards.
    CDocument* pDoc = pFrame->GetActiveDocument();
    delete pFrame;
    if (pDoc && AfxIsLiveDocument(pDoc)) AfxUpdateDocumentTitles(pDoc);
    // The menu bar falls back to the next active child's menu, or to the frame's own when no child
    // remains.
    if (auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainFrame())) {
        CMDIChildWnd* pActive = pMain->MDIGetActive();
        SetMenuBar(pMain, CFrameAccess::Of(pMain),
                   pActive ? pActive->GetMenuID() : CFrameAccess::MenuOf(pMain));
        pMain->OnUpdateFrameTitle(TRUE);
    }
    AfxRequestCommandUpdate();
}

void AfxUpdateDocumentTitles(CDocument* pDoc) {
    if (!pDoc) return;
    std::vector<CMDIChildWnd*> frames;
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos;) {
        // Frames are gathered in view order, each counted once even when it holds several views of
        // the document.
        auto* pFrame = dynamic_cast<CMDIChildWnd*>(pDoc->GetNextView(pos)->GetParentFrame());
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    int n = 0;
    for (CMDIChildWnd* pFrame : frames) {
        // Windows are numbered 1..n only when there are several: with two windows they read ":1"
        // and ":2", and once one closes the survivor gets 0 and a plain title.
        CFrameAccess::SetWindowNumber(pFrame, frames.size() > 1 ? ++n : 0);
        pFrame->OnUpdateFrameTitle(TRUE);
    }
    if (CFrameWnd* pMain = AfxGetMainFrame()) pMain->OnUpdateFrameTitle(TRUE);
}
