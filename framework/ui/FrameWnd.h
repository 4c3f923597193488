// CFrameWnd: a main window with a menu bar, a tool bar and a status bar; the base of the MDI frame
// (MDIFrameWnd.h) and of the document windows (MDIChildWnd.h).
#pragma once

#include "Wnd.h"

#include <memory>
#include <vector>

class CCommandActions;
class CDocument;
class CStatusBar;
class CView;
struct CMenuItemDef;
class QAction;
class QMainWindow;
class QMenu;
class QDropEvent;
class QMimeData;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Builds the main window from resource nIDResource: the client area (OnCreateClient), the
    // menu (with one shared action per command id of every menu, tool bar and accelerator table),
    // the accelerators, the icon and the title string; then runs the WM_CREATE handler
    // (OnCreate). FALSE when either fails.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr);
    // The base WM_CREATE handler: nothing left to do, returns 0.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    // The view of the active document window (or this frame's own view), null when none.
    virtual CView* GetActiveView() const;
    virtual CDocument* GetActiveDocument() const;
    // The active MDI child frame of a main frame, this frame for a child, null when none.
    virtual CFrameWnd* GetActiveFrame();

    // Sends command nID as the menu would: its update runs first and a greyed or refused command
    // is not carried out. std::bad_alloc inside the handler is caught and reported. TRUE when a
    // handler ran.
    BOOL SendCommand(UINT nID);
    // Sends a command chosen in a popup menu owned by pOwner (a child frame, or this main frame):
    // along pOwner's own route, then this frame's, when pOwner is not the active window.
    BOOL SendPopupCommand(CFrameWnd* pOwner, UINT nID);
    // Runs the update of nID along this frame's route (pCmdUI receives the outcome).
    BOOL UpdateCommand(UINT nID, CCmdUI* pCmdUI);
    // Brings every shared action's enabled and checked state, and the status bar's panes, up to date.
    void UpdateCommandActions();
    // The same once control returns to the event loop (after a command, a document change …).
    void RequestCommandUpdate();
    // The shared action of a command id, null when no resource names it.
    QAction* GetCommandAction(UINT nID) const;
    // The shared action of a command id, made on first use (tool bar buttons of ids no menu names).
    QAction* EnsureCommandAction(UINT nID);
    // A menu of resource items whose commands are this frame's shared actions.
    QMenu* BuildPopupMenu(const std::vector<CMenuItemDef>& items, QWidget* pParent);

    // The status bar's message pane: a text, or (null) the idle text.
    void SetMessageText(const char* lpszText);
    // Title: the title string, plus " - " and the active document's title with FWS_ADDTOTITLE.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // Shows the menu bar that belongs to the frame's state: its own menu resource here.
    virtual void OnUpdateFrameMenu();
    // Fills the window list at the end of a Window menu that is about to open; none here.
    virtual void UpdateWindowList(QMenu* pMenu);
    // Shows or hides a bar (the tool bar and status bar toggles).
    void ShowControlBar(UINT nBarID, BOOL bShow);
    BOOL IsControlBarVisible(UINT nBarID) const;
    // The main window's place, size, maximised state and bars from the profile section
    // lpszSection (keys "Window", "Maximized", "ToolBar", "StatusBar"), fitted to the screen's
    // available area; CWinApp::ExitInstance writes them back there. Call before the window shows.
    void LoadFramePlacement(const char* lpszSection);
    void SaveFramePlacement();
    // Used by the bars when they are made: the tool bar (AFX_IDW_TOOLBAR) or the status bar.
    void RegisterControlBar(UINT nBarID, QWidget* pBar, CStatusBar* pStatusBar);

    // Files dropped on the window are opened (OnDropFiles) while bAccept; off by default.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    // Opens each dropped file (native paths, UTF-8) with the application, each in a window of its
    // own as Open would; the main window comes to the front first.
    virtual void OnDropFiles(const std::vector<CString>& paths);

    // Closes the frame's window at once, without asking, and deletes this object (its view goes
    // with it); the main frame's menu and title follow.
    void DestroyNow();
    // n of the title "document:n" when a document has several windows (0: none).
    void SetWindowNumber(int nWindow) { m_nWindow = nWindow; }

    QMainWindow* GetMainWindow() const;

    // Route: active view, its document, the child frame, this frame, the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // Bar toggles (ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR) with their check marks.
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

protected:
    // Makes the client area inside the main window once it exists; FALSE stops LoadFrame. Nothing
    // to make for a plain frame.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs);
    // Shows the menu bar of menu resource nIDMenu.
    void SetMenuResource(UINT nIDMenu);

    UINT m_nIDHelp = 0;            // the resource id given to LoadFrame
    CString m_strPlacementSection; // where LoadFramePlacement read the placement
    DWORD m_dwStyle = 0;
    int m_nWindow = 0; // see SetWindowNumber

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// The local files that dragged data names (native paths, UTF-8); none when it names none.
std::vector<CString> AfxDroppedFiles(const QMimeData* pData);
// Takes a drag or drop as a copy: the program only reads what is dropped, and a move accepted
// would tell the source to delete its text or file.
void AfxAcceptDropAsCopy(QDropEvent* pEvent);
