/*
 * CWnd ties a C++ object to a QWidget in both directions. A QPointer goes null when Qt deletes the
 * widget, and a widget property holds the CWnd's address, which AfxWndFromWidget reads back. An
 * owning CWnd has its widget deleted later when the CWnd is destroyed; an attached CWnd only
 * unbinds it. Most calls go through GetWidget and, once it is null, do nothing or return FALSE,
 * null or empty, and client-area calls act on a scroll area's viewport. Dialog controls are found
 * by an id property, and the wrappers that GetDlgItem makes live until their dialog's CWnd is
 * destroyed.
 */
#include "Wnd.h"

#include "Dc.h"
#include "FrameWnd.h"
#include "MsgBox.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QVariant>

#include <algorithm>

namespace {
// Holds the bound CWnd's address as a void*; AfxWndFromWidget reads it, and only the CWnd it names
// clears it.
constexpr const char* kWndProperty = "_afxWnd";
constexpr const char* kIdProperty = "_afxCtrlId";

// The widget that paints the client area: a scroll area's viewport, else the widget itself.
QWidget* ClientWidget(QWidget* pWidget) {
    if (auto* pArea = qobject_cast<QAbstractScrollArea*>(pWidget)) return pArea->viewport();
    return pWidget;
}
} // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

struct CWnd::WidgetRef {
    QPointer<QWidget> pWidget;
};

CWnd::CWnd() : m_pWidget(std::make_unique<WidgetRef>()) {}

QWidget* CWnd::GetWidget() const {
    return m_pWidget->pWidget.data();
}

CWnd::~CWnd() {
    // The GetDlgItem wrappers go first; none of them owns its widget, so deleting them deletes no
    // widget.
    for (CWnd* p : m_tempControls)
        delete p;
    m_tempControls.clear();
    QWidget* pWidget = GetWidget();
    if (!pWidget) return;
    // Cleared only when it names this object, so a widget bound to another CWnd keeps that
    // binding.
    if (pWidget->property(kWndProperty).value<void*>() == this)
        pWidget->setProperty(kWndProperty, QVariant());
    if (m_bOwnsWidget) {
        // A Qt event may still be under way inside this widget: let Qt delete it when it is done.
        // Not hidden here: hiding moves the focus and lays out text, which must not happen when
        // windows are torn down at exit.
        pWidget->deleteLater();
    }
}

void CWnd::Attach(QWidget* pWidget) {
    m_pWidget->pWidget = pWidget;
    m_bOwnsWidget = false;
    if (pWidget) {
        // An existing binding is kept, so attaching never takes a control away from the framework
        // CWnd bound to it; with no id property the id is 0.
        if (!pWidget->property(kWndProperty).isValid())
            pWidget->setProperty(kWndProperty, QVariant::fromValue<void*>(this));
        m_nCtrlID = pWidget->property(kIdProperty).isValid() ? pWidget->property(kIdProperty).toInt() : 0;
    }
}

QWidget* CWnd::Detach() {
    QWidget* pWidget = GetWidget();
    if (pWidget && pWidget->property(kWndProperty).value<void*>() == this)
        pWidget->setProperty(kWndProperty, QVariant());
    m_pWidget->pWidget = nullptr;
    m_bOwnsWidget = false;
    return pWidget;
}

void CWnd::SetOwnedWidget(QWidget* pWidget) {
    m_pWidget->pWidget = pWidget;
    m_bOwnsWidget = true;
    // pWidget must not be null, and this binding replaces any earlier one.
    pWidget->setProperty(kWndProperty, QVariant::fromValue<void*>(this));
}

CWnd* AfxWndFromWidget(const QWidget* pWidget) {
    if (!pWidget) return nullptr;
    // An unset property gives a null void*, so widgets the framework never bound answer null.
    return static_cast<CWnd*>(pWidget->property(kWndProperty).value<void*>());
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    QWidget* pWidget = GetWidget();
    if (!pWidget) return FALSE;
    // Returns the visibility from before the call; SW_ values not listed here just show the
    // widget.
    BOOL bWasVisible = pWidget->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        pWidget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        pWidget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        pWidget->showMaximized();
        break;
    case SW_RESTORE:
        pWidget->showNormal();
        break;
    default:
        pWidget->show();
        break;
    }
    return bWasVisible;
}

CWnd* CWnd::SetFocus() {
    // Taken before the focus moves, so it names the previous holder.
    QWidget* pOld = QApplication::focusWidget();
    if (QWidget* pWidget = GetWidget()) pWidget->setFocus(Qt::OtherFocusReason);
    return pOld ? AfxWndFromWidget(pOld) : nullptr;
}

void CWnd::UpdateWindow() {
    // repaint paints at once, while Invalidate's update only queues a paint; Invalidate's bErase
    // has no effect.
    if (QWidget* pWidget = GetWidget()) ClientWidget(pWidget)->repaint();
}

void CWnd::Invalidate(BOOL) {
    if (QWidget* pWidget = GetWidget()) ClientWidget(pWidget)->update();
}

BOOL CWnd::IsWindowVisible() const {
    return GetWidget() && GetWidget()->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    QWidget* pWidget = GetWidget();
    if (!pWidget) return FALSE;
    BOOL bWasDisabled = !pWidget->isEnabled();
    pWidget->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return GetWidget() && GetWidget()->isEnabled();
}

BOOL CWnd::DestroyWindow() {
    QWidget* pWidget = GetWidget();
    if (!pWidget) return FALSE;
    return pWidget->close();
}

void CWnd::SetWindowText(const char* lpszString) {
    QWidget* pWidget = GetWidget();
    if (!pWidget) return;
    QString text = QString::fromUtf8(lpszString ? lpszString : "");
    // Buttons, labels and line edits get their text and anything else gets its window title; a
    // null string becomes empty. GetWindowText reads in the same order, so it gives back what was
    // set.
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        pButton->setText(text);
    else if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        pLabel->setText(text);
    else if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        pEdit->setText(text);
    else
        pWidget->setWindowTitle(text);
}

CString CWnd::GetWindowText() const {
    QWidget* pWidget = GetWidget();
    if (!pWidget) return CString();
    QString text;
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        text = pButton->text();
    else if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        text = pLabel->text();
    else if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        text = pEdit->text();
    else
        text = pWidget->windowTitle();
    QByteArray utf8 = text.toUtf8();
    return CString(utf8.constData(), static_cast<int>(utf8.size()));
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (QWidget* pWidget = GetWidget()) {
        QWidget* pClient = ClientWidget(pWidget);
        lpRect->right = pClient->width();
        lpRect->bottom = pClient->height();
    }
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    if (QWidget* pWidget = GetWidget()) {
        QPoint pt = ClientWidget(pWidget)->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
        lpPoint->x = pt.x();
        lpPoint->y = pt.y();
    }
}

CWnd* CWnd::GetDesktopWindow() {
    // A CWnd with no widget, used only as an address that CenterWindow compares against.
    static CWnd s_desktop;
    return &s_desktop;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    QWidget* pWidget = GetWidget();
    if (!pWidget) return;
    QWidget* pOwner = nullptr;
    if (pAlternateOwner != GetDesktopWindow()) {
        // With no alternate owner the parent widget is used, and either one is lifted to its
        // top-level window.
        pOwner = pAlternateOwner ? pAlternateOwner->GetWidget() : pWidget->parentWidget();
        if (pOwner) pOwner = pOwner->window();
    }
    QRect area;
    if (pOwner && pOwner->isVisible()) {
        area = pOwner->frameGeometry();
    } else {
        QScreen* pScreen = pWidget->screen() ? pWidget->screen() : QGuiApplication::primaryScreen();
        if (!pScreen) return;
        area = pScreen->availableGeometry();
    }
    QSize size = pWidget->frameGeometry().size();
    // A hidden widget has no frame yet, so its own size is used instead.
    if (!pWidget->isVisible()) size = pWidget->size();
    // Worked: an area at (100, 100) of 1000 × 800 with a size of 400 × 300 moves the widget to
    // (400, 350).
    pWidget->move(area.x() + (area.width() - size.width()) / 2,
                  area.y() + (area.height() - size.height()) / 2);
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (QWidget* p = GetWidget() ? GetWidget()->parentWidget() : nullptr; p; p = p->parentWidget()) {
        // Ancestors without a CWnd are skipped, and the first whose CWnd is a CFrameWnd is
        // returned; GetParent takes the first ancestor with any CWnd.
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(AfxWndFromWidget(p))) return pFrame;
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const {
    for (QWidget* p = GetWidget() ? GetWidget()->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (CWnd* pWnd = AfxWndFromWidget(p)) return pWnd;
    }
    return nullptr;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    m_pFont = pFont;
    QWidget* pWidget = GetWidget();
    if (!pWidget || !pFont || !pFont->IsCreated()) return;
    pWidget->setFont(pFont->GetQFont());
    // The viewport gets the font as well, because it is the widget that paints the client area.
    ClientWidget(pWidget)->setFont(pFont->GetQFont());
    if (bRedraw) Invalidate();
}

int CWnd::MessageBox(const char* lpszText, const char* lpszCaption, UINT nType) {
    return AfxShowMessageBox(GetWidget(), lpszText, lpszCaption, nType);
}

QWidget* CWnd::FindControl(int nID) const {
    QWidget* pWidget = GetWidget();
    if (!pWidget) return nullptr;
    const auto children = pWidget->findChildren<QWidget*>();
    for (QWidget* p : children) {
        QVariant id = p->property(kIdProperty);
        // findChildren searches all descendants; when two controls share an id, the first one it
        // lists wins.
        if (id.isValid() && id.toInt() == nID) return p;
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    QWidget* pControl = FindControl(nID);
    if (!pControl) return nullptr;
    // A control that is already bound answers with its own CWnd; otherwise a cached wrapper is
    // used, or else a new one that this window owns and deletes in its destructor.
    if (CWnd* pBound = AfxWndFromWidget(pControl)) return pBound;
    for (CWnd* p : m_tempControls) {
        if (p->GetWidget() == pControl) return p;
    }
    auto* pWnd = new CWnd;
    pWnd->Attach(pControl);
    m_tempControls.push_back(pWnd);
    return pWnd;
}

void CWnd::SetDlgItemText(int nID, const char* lpszString) {
    if (CWnd* p = GetDlgItem(nID)) p->SetWindowText(lpszString);
}

CString CWnd::GetDlgItemText(int nID) const {
    CWnd* p = GetDlgItem(nID);
    return p ? p->GetWindowText() : CString();
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    QWidget* pControl = FindControl(nIDButton);
    if (auto* pCheck = qobject_cast<QCheckBox*>(pControl)) {
        // State 2 turns on tristate so that the partial state can be shown; a missing or
        // non-button control is ignored.
        if (nCheck == 2) pCheck->setTristate(true);
        pCheck->setCheckState(nCheck == 2 ? Qt::PartiallyChecked : nCheck ? Qt::Checked : Qt::Unchecked);
    } else if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) {
        if (pButton->isCheckable()) {
            // An exclusive group would refuse to leave every button unchecked.
            QButtonGroup* pGroup = pButton->group();
            bool bExclusive = pGroup && pGroup->exclusive();
            if (bExclusive) pGroup->setExclusive(false);
            // Any nonzero nCheck checks a button that is not a check box; buttons that are not
            // checkable are left alone.
            pButton->setChecked(nCheck != 0);
            if (bExclusive) pGroup->setExclusive(true);
        }
    }
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    QWidget* pControl = FindControl(nIDButton);
    if (auto* pCheck = qobject_cast<QCheckBox*>(pControl)) {
        switch (pCheck->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
        }
    }
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) return pButton->isChecked() ? 1 : 0;
    // Missing controls and widgets that are not buttons read as 0.
    return 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // Covers every id in the inclusive range and skips ids with no control; nothing happens when
    // the first id is above the last.
    for (int nID = nIDFirstButton; nID <= nIDLastButton; ++nID)
        CheckDlgButton(nID, nID == nIDCheckButton ? 1 : 0);
}
