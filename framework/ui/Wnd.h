// CWnd: a C++ object that owns one Qt widget (a frame, a view, a dialog) or stands for a widget
// owned by someone else (a dialog's control, bound with DDX_Control or returned by GetDlgItem).
// When an owning CWnd is destroyed its widget is hidden and deleted later, so a Qt event still
// under way never reaches a destroyed object.
#pragma once

#include "CmdTarget.h"
#include "CString.h"
#include "StdIds.h"
#include "UiTypes.h"

#include <memory>
#include <vector>

class CFont;
class CFrameWnd;
class QWidget;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The widget, or null before creation and after the window is gone.
    QWidget* GetWidget() const;
    // Binds a widget that this object does not own (controls); Detach forgets it.
    void Attach(QWidget* pWidget);
    QWidget* Detach();
    BOOL IsWindow() const { return GetWidget() != nullptr; }

    // Shows or hides the window (SW_ values; minimised and maximised for top-level windows).
    BOOL ShowWindow(int nCmdShow);
    // Paints now what is invalid.
    void UpdateWindow();
    // Marks the client area for repainting (bErase: the background too, always the case here).
    void Invalidate(BOOL bErase = TRUE);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    // Gives this window the keyboard focus; returns the window that had it, null when none of the
    // framework's windows had it.
    CWnd* SetFocus();
    BOOL IsWindowEnabled() const;
    // Closes the window as the user would (frames ask to save; views and controls just go).
    virtual BOOL DestroyWindow();

    // UTF-8 window text (caption of a frame or dialog, text of a control).
    void SetWindowText(const char* lpszString);
    CString GetWindowText() const;

    // The client area in client coordinates (left and top 0).
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    // Centres the window on pAlternateOwner, or on its parent window, or (for the desktop window
    // or no parent) on the screen.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // A stand-in for the screen: CenterWindow(GetDesktopWindow()) centres on the screen.
    static CWnd* GetDesktopWindow();

    // The frame that holds this window (a view's MDI child frame), or null.
    CFrameWnd* GetParentFrame() const;
    CWnd* GetParent() const;

    // Sets the window's font and repaints it when bRedraw (the font object must outlive its use).
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const { return m_pFont; }

    // A message box owned by this window; lpszCaption null means the application title.
    int MessageBox(const char* lpszText, const char* lpszCaption = nullptr, UINT nType = MB_OK);

    // Controls of a dialog by id: a CWnd bound to the control (owned by this window), or null.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return m_nCtrlID; }
    void SetDlgCtrlID(int nID) { m_nCtrlID = nID; }
    void SetDlgItemText(int nID, const char* lpszString);
    CString GetDlgItemText(int nID) const;
    // Check boxes and radio buttons: 0 unchecked, 1 checked, 2 indeterminate.
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // Checks nIDCheckButton and unchecks the other radio buttons of nIDFirst..nIDLast.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

    // Starts (or restarts) timer nIDEvent of this window: every nElapse milliseconds its OnTimer
    // (ON_WM_TIMER) runs until KillTimer or the window goes. Returns nIDEvent, 0 without a window.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // The default processing of the message being handled; here there is none to do.
    LRESULT Default() { return 0; }

protected:
    // Makes this object own pWidget (deleted with the object).
    void SetOwnedWidget(QWidget* pWidget);
    // The widget as the dialog's control with this id, or null.
    QWidget* FindControl(int nID) const;

private:
    struct WidgetRef; // follows the widget: null once Qt has deleted it
    std::unique_ptr<WidgetRef> m_pWidget;
    bool m_bOwnsWidget = false;
    CFont* m_pFont = nullptr;
    int m_nCtrlID = 0;
    mutable std::vector<CWnd*> m_tempControls; // wrappers handed out by GetDlgItem
};

// The widget's CWnd when the framework made it (frames, views, dialogs), else null.
CWnd* AfxWndFromWidget(const QWidget* pWidget);
// The main window of the application (CWinApp::m_pMainWnd), or null.
CWnd* AfxGetMainWnd();
