/*
 * Runs the Qt colour chooser modally, starting on the stored colour and parented to the owner's
 * widget, and keeps the colour accepted.
 */
#include "ColorDialog.h"

#include "Dc.h"
#include "StdIds.h"
#include "Wnd.h"

#include <QColorDialog>

CColorDialog::CColorDialog(COLORREF clrInit, DWORD /*dwFlags*/, CWnd* pParentWnd)
    : m_clr(clrInit), m_pParentWnd(pParentWnd) {}

INT_PTR CColorDialog::DoModal() {
    QColorDialog dialog(ColorrefToQColor(m_clr), m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    m_clr = QColorToColorref(dialog.selectedColor());
    return IDOK;
}
