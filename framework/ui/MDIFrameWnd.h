// CMDIFrameWnd: the main window that holds the document windows (CMDIChildWnd) in an MDI area.
#pragma once

#include "FrameWnd.h"

#include <memory>

class CMDIChildWnd;
class QMdiArea;
class QMdiSubWindow;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    CMDIChildWnd* MDIGetActive() const;
    QMdiArea* GetMdiArea() const;
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() const override;
    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    // The menu of the active document window, or the frame's own while none is open.
    void OnUpdateFrameMenu() override;
    // One checkable entry per document window, the active one checked.
    void UpdateWindowList(QMenu* pMenu) override;

    // Window commands: New Window, Cascade, Tile, Arrange icons.
    void OnWindowNew();
    void OnMDIWindowCmd(UINT nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

protected:
    // The MDI area, the main window's central widget.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs) override;

private:
    // A document window became active (pSub), or none is (null): the views hear of it, and the
    // menu, title and command states follow.
    void OnSubWindowActivated(QMdiSubWindow* pSub);

    struct MdiImpl; // the MDI area and the window active last
    std::unique_ptr<MdiImpl> m_pMdi;
};
