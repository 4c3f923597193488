/*
 * Main frame creation: once the framework has built the frame, OnCreate adds the tool bar and the
 * status bar from the shared tables in VuxResources.h, then restores the saved placement.
 */
#include "MainFrm.h"

#include "Resource.h"
#include "VuxResources.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;

    // The counts 10 and 6 must equal the sizes of g_vuxToolBarButtons and g_vuxIndicators as
    // declared in VuxResources.h.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) || !m_wndToolBar.SetButtons(g_vuxToolBarButtons, 10))
        return -1;

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(g_vuxIndicators, 6))
        return -1;

    // Where the main window was and which bars showed, as the user left them.
    LoadFramePlacement("Vux");

    return 0;
}
