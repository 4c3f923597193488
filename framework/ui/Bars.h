// CToolBar and CStatusBar of a main frame.
#pragma once

#include "Wnd.h"

#include <memory>
#include <vector>

class CFrameWnd;
class QLabel;
class QStatusBar;
class QToolBar;

// A tool bar fixed along the top of the frame: not movable, not floatable. Its buttons are the
// frame's shared command actions; a button's tip, and what the status bar shows while it is held
// down, is the command's prompt.
class CToolBar : public CWnd {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    // The button images: a strip of 16 × 15 images side by side (bitmap resource nIDResource).
    BOOL LoadBitmap(UINT nIDResource);
    // The buttons in order, ID_SEPARATOR for a gap; button i takes the i-th image of the strip
    // (gaps take none). FALSE when the strip has too few images or a command has no action.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    QToolBar* GetToolBar() const;

private:
    CFrameWnd* m_pFrame = nullptr;
    UINT m_nID = 0;
    struct Images; // the strip cut into button images
    std::unique_ptr<Images> m_pImages;
};

// A status bar: the message pane (prompts and the idle text) and indicator panes showing their
// string-table text while the keyboard state is on (KANA, CAP, NUM, SCRL from the X keyboard
// extension on X11; never lit on other platforms).
class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // ID_SEPARATOR first for the message pane, then ID_INDICATOR_ ids.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    // The message pane's text (UTF-8).
    void SetPaneText(int nIndex, const char* lpszNewText);
    CString GetPaneText(int nIndex) const;
    QStatusBar* GetStatusBar() const;
    // Reads the keyboard state now and lights the indicators (done on a timer and on key events).
    void UpdateIndicators();
    // Panes of the program's own ids show what their update handler gives with SetText (empty
    // when none answers); the frame calls this whenever it updates the commands' states.
    void UpdatePaneTexts();

private:
    CFrameWnd* m_pFrame = nullptr;
    std::vector<UINT> m_indicators;
    std::vector<QLabel*> m_panes; // one per indicator; [0] is the message pane
};
