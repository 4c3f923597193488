/*
 * Shows the platform's font dialog for a caller's LOGFONT, or for a LOGFONT of its own, and copies
 * the chosen font back only when the user accepts.
 */
#include "FontDialog.h"

#include "Dc.h"
#include "StdIds.h"
#include "Wnd.h"

#include <QFontDialog>

CFontDialog::CFontDialog(LOGFONT* lplfInitial, DWORD dwFlags, CDC* /*pdcPrinter*/, CWnd* pParentWnd)
    : m_pLogFont(lplfInitial ? lplfInitial : &m_lf), m_dwFlags(dwFlags), m_pParentWnd(pParentWnd) {
    // A caller's LOGFONT always turns this flag on, so DoModal starts the dialog from that font.
    if (lplfInitial) m_dwFlags |= CF_INITTOLOGFONTSTRUCT;
}

INT_PTR CFontDialog::DoModal() {
    QFontDialog dialog(m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr);
    if (m_dwFlags & CF_INITTOLOGFONTSTRUCT) dialog.setCurrentFont(LogFontToQFont(*m_pLogFont));
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    *m_pLogFont = QFontToLogFont(dialog.selectedFont(), m_pLogFont);
    return IDOK;
}
