// CMainFrame: the main window. It holds the menu bar, the tool bar along the top, the status bar
// along the bottom and the document windows; everything else is the framework's frame behaviour.
#pragma once

#include "Framework.h"

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

protected:
    // Creates both bars; -1 when either cannot be made, which stops the program.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    DECLARE_MESSAGE_MAP()
};
