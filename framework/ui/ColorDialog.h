// CColorDialog: the platform's colour chooser behind the classic interface: start it on a colour,
// run it modally, read the colour chosen.
#pragma once

#include "UiTypes.h"

class CWnd;

// Flags are accepted for their shape: the chooser always starts on the given colour and shows all.
constexpr DWORD CC_RGBINIT = 0x1;
constexpr DWORD CC_FULLOPEN = 0x2;

class CColorDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // IDOK when a colour was chosen, IDCANCEL otherwise (GetColor then keeps the initial colour).
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_clr; }

private:
    COLORREF m_clr;
    CWnd* m_pParentWnd;
};
