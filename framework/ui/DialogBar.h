// CDialogBar: a bar of controls made from a dialog template, along the bottom (CBRS_BOTTOM) or the
// top (CBRS_TOP) of a document window, below or above its view. The controls stand in one row in
// the order of their x, each as wide as the template says, except that edit controls share what
// width the window has left (at least a third of their own); in a window too narrow for the row the
// last controls are cut off. The bar is as high as the template. It starts hidden; ShowWindow
// shows it. Its buttons send their ids as commands through the window's frame, as the menus do,
// so the active view answers them first; Enter in the bar presses the template's default button,
// and Escape the button IDCANCEL when the template has one. The controls are the bar's dialog
// items (GetDlgItemText, IsDlgButtonChecked, …), in the dialog colours.
#pragma once

#include "Wnd.h"

class CDialogBar : public CWnd {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    // Makes the bar in a document window's frame (a CMDIChildWnd holding its view). FALSE when
    // the template is missing, the frame is no document window or it has no view yet.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    // Moves the focus to one of the bar's controls; the text of an edit control is selected.
    void GotoDlgCtrl(CWnd* pWndCtrl);
};
