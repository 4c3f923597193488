// CListBox: a dialog's list box (CtlKind::OwnerDrawList), bound with DDX_Control. Its items are
// drawn by the dialog (OnDrawItem); their strings name them for accessibility and tests. Arrow
// keys move the current item; Enter goes to the dialog's default button.
#pragma once

#include "Wnd.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    // Adds an item at the end; returns its index.
    int AddString(const char* lpszItem);
    void ResetContent();
    int GetCount() const;
    // The current item, or LB_ERR (-1) when there is none.
    int GetCurSel() const;
    // Makes item nSelect current and scrolls it into view (-1: none); LB_ERR when out of range.
    int SetCurSel(int nSelect);
    // The string of item nIndex (UTF-8); empty when out of range.
    CString GetText(int nIndex) const;
};

constexpr int LB_ERR = -1;
