/*
 * Wraps the QListWidget that serves as the control's widget. Each method looks the widget up again
 * on each call. While the control has no such widget, calls do nothing and return LB_ERR, 0 or an
 * empty string.
 */
#include "ListBox.h"

#include <QListWidget>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {
QListWidget* ListOf(const CListBox* pBox) {
    return qobject_cast<QListWidget*>(pBox->GetWidget());
}
} // namespace

int CListBox::AddString(const char* lpszItem) {
    QListWidget* pList = ListOf(this);
    if (!pList) return LB_ERR;
    pList->addItem(QString::fromUtf8(lpszItem ? lpszItem : ""));
    // addItem appends, so the index is count − 1: the third item added returns 2.
    return pList->count() - 1;
}

void CListBox::ResetContent() {
    if (QListWidget* pList = ListOf(this)) pList->clear();
}

int CListBox::GetCount() const {
    const QListWidget* pList = ListOf(this);
    return pList ? pList->count() : 0;
}

int CListBox::GetCurSel() const {
    const QListWidget* pList = ListOf(this);
    // currentRow is −1 when nothing is current, which is the same value as LB_ERR.
    return pList ? pList->currentRow() : LB_ERR;
}

int CListBox::SetCurSel(int nSelect) {
    QListWidget* pList = ListOf(this);
    // −1 is allowed and clears the current item; it scrolls nothing.
    if (!pList || nSelect < -1 || nSelect >= pList->count()) return LB_ERR;
    pList->setCurrentRow(nSelect);
    if (nSelect >= 0) pList->scrollToItem(pList->item(nSelect));
    return nSelect;
}

CString CListBox::GetText(int nIndex) const {
    const QListWidget* pList = ListOf(this);
    if (!pList || nIndex < 0 || nIndex >= pList->count()) return CString();
    return CString(pList->item(nIndex)->text().toUtf8().constData());
}
