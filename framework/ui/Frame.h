// Frames: CFrameWnd (a main window with menu bar, tool bar and status bar), CMDIFrameWnd (the
// main window that holds document windows), CMDIChildWnd (one document window).
#pragma once

#include "Wnd.h"

#include <memory>

class CDocTemplate;
class CDocument;
class CStatusBar;
class CToolBar;
class CView;
class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Builds the main window from resource nIDResource: the menu (with one shared action per
    // command id of every menu, tool bar and accelerator table), the accelerators, the icon and
    // the title string; then runs the WM_CREATE handler (OnCreate). FALSE when that returns -1.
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
    // Runs the update of nID along this frame's route (pCmdUI receives the outcome).
    BOOL UpdateCommand(UINT nID, CCmdUI* pCmdUI);
    // Brings every shared action's enabled and checked state up to date.
    void UpdateCommandActions();
    // The shared action of a command id, null when no resource names it.
    QAction* GetCommandAction(UINT nID) const;

    // The status bar's message pane: a text, or (null) the idle text.
    void SetMessageText(const char* lpszText);
    // Title: the title string, plus " - " and the active document's title with FWS_ADDTOTITLE.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // Shows or hides a bar (the tool bar and status bar toggles).
    void ShowControlBar(UINT nBarID, BOOL bShow);
    BOOL IsControlBarVisible(UINT nBarID) const;

    QMainWindow* GetMainWindow() const;

    // Route: active view, its document, the child frame, this frame, the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // Bar toggles (ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR) with their check marks.
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

protected:
    UINT m_nIDHelp = 0; // the resource id given to LoadFrame
    DWORD m_dwStyle = 0;

private:
    friend struct CFrameAccess;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr) override;

    CMDIChildWnd* MDIGetActive() const;
    QMdiArea* GetMdiArea() const;
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() const override;
    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // Window commands: New Window, Cascade, Tile, Arrange icons, and the window list entries.
    void OnWindowNew();
    void OnMDIWindowCmd(UINT nID);
    void OnWindowList(UINT nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Made by the document template inside pParent's MDI area with the template's menu and icon.
    virtual BOOL Create(CMDIFrameWnd* pParent, CDocTemplate* pTemplate, CDocument* pDoc);
    void MDIActivate();
    // Closes the window (asking to save when it is its document's last one): FALSE when refused.
    BOOL DestroyWindow() override;
    QMdiSubWindow* GetSubWindow() const;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() const override;
    CFrameWnd* GetActiveFrame() override { return this; }
    // Route: the view, its document, this frame (the main frame and application follow when sent
    // through SendCommand or a popup menu).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    // "<document title>" or "<document title>:n" when the document has several windows.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // Used by the framework.
    void SetView(CView* pView);
    UINT GetMenuID() const { return m_nIDMenu; }

private:
    friend struct CFrameAccess;
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    CView* m_pView = nullptr; // owned
    UINT m_nIDMenu = 0;
    int m_nWindow = 0; // n of "title:n"
};
