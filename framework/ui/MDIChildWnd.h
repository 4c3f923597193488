// CMDIChildWnd: one document window inside the MDI frame, holding one view.
#pragma once

#include "FrameWnd.h"

class CDocTemplate;
class CMDIFrameWnd;
class QMdiSubWindow;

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
    CView* m_pView = nullptr; // owned
    UINT m_nIDMenu = 0;
};
