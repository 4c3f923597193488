#include "DialogBar.h"

#include "Dialog.h"
#include "DialogControls.h"
#include "MDIChildWnd.h"
#include "Resources.h"
#include "WinApp.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kIdProperty = "_afxCtrlId";
constexpr const char* kColumnProperty = "_afxFrameColumn"; // a window's view with its bars

// The bar's widget: Enter and Escape that its controls leave alone press its buttons. Its row of
// controls never gets narrower than the controls need: a window narrower than that cuts the row
// off at its right edge instead of pushing the controls over each other.
class CDialogBarWidget : public QWidget {
public:
    explicit CDialogBarWidget(QWidget* pParent) : QWidget(pParent) {}

    void SetRow(QWidget* pRow) {
        m_pRow = pRow;
        PlaceRow();
    }

protected:
    void resizeEvent(QResizeEvent* pEvent) override {
        QWidget::resizeEvent(pEvent);
        PlaceRow();
    }

    void keyPressEvent(QKeyEvent* pEvent) override {
        QAbstractButton* pButton = nullptr;
        if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
            for (QPushButton* p : findChildren<QPushButton*>())
                if (p->isDefault()) pButton = p;
        } else if (pEvent->key() == Qt::Key_Escape) {
            for (QAbstractButton* p : findChildren<QAbstractButton*>())
                if (p->property(kIdProperty).toInt() == IDCANCEL) pButton = p;
        }
        if (pButton && pButton->isEnabled()) {
            pButton->click();
            pEvent->accept();
            return;
        }
        QWidget::keyPressEvent(pEvent);
    }

private:
    void PlaceRow() {
        if (m_pRow) m_pRow->setGeometry(0, 0, std::max(width(), m_pRow->minimumSizeHint().width()), height());
    }

    QWidget* m_pRow = nullptr;
};

// The frame of the document window that holds a widget.
CFrameWnd* FrameOf(QWidget* pWidget) {
    for (QWidget* p = pWidget; p; p = p->parentWidget())
        if (auto* pSub = qobject_cast<QMdiSubWindow*>(p))
            return dynamic_cast<CFrameWnd*>(AfxWndFromWidget(pSub));
    return nullptr;
}

int Scale(int n, double dUnit) {
    return static_cast<int>(std::lround(n * dUnit));
}

} // namespace

IMPLEMENT_DYNAMIC(CDialogBar, CWnd)

CDialogBar::CDialogBar() = default;
CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    const CDialogTemplateDef* pTemplate = AfxFindDialogTemplate(nIDTemplate);
    auto* pChild = dynamic_cast<CMDIChildWnd*>(pParentWnd);
    QMdiSubWindow* pSub = pChild ? pChild->GetSubWindow() : nullptr;
    QWidget* pContent = pSub ? pSub->widget() : nullptr;
    if (!pTemplate || !pContent || GetWidget()) return FALSE;

    // The window's content becomes a column: the view, with its bars below or above it.
    if (!pContent->property(kColumnProperty).toBool()) {
        QWidget* pView = pContent;
        const bool bFocus = pView->hasFocus();
        pContent = new QWidget;
        pContent->setProperty(kColumnProperty, true);
        auto* pLayout = new QVBoxLayout(pContent);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(0);
        pSub->setWidget(pContent); // takes the view out of the window
        pLayout->addWidget(pView, 1);
        pView->show();
        if (bFocus) pView->setFocus();
    }
    auto* pLayout = static_cast<QVBoxLayout*>(pContent->layout());

    auto* pBar = new CDialogBarWidget(pContent);
    SetOwnedWidget(pBar);
    SetDlgCtrlID(static_cast<int>(nID));
    const QFont font = AfxDialogTemplateFont(*pTemplate);
    pBar->setFont(font);
    if (CWinApp* pApp = AfxGetWinApp()) pApp->ApplyDialogColors(pBar);
    double dUnitX = 0, dUnitY = 0;
    CDialog::DialogUnitsForFont(font, &dUnitX, &dUnitY);
    AfxCreateDialogControls(*pTemplate, pBar, dUnitX, dUnitY, nullptr, [pBar](int nIDControl) {
        if (CFrameWnd* pFrame = FrameOf(pBar)) pFrame->SendCommand(static_cast<UINT>(nIDControl));
    });
    // One row, left to right as the template places them; edit controls take the width left.
    std::vector<QWidget*> controls;
    for (QWidget* pControl : pBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (pControl->property(kIdProperty).isValid()) controls.push_back(pControl);
    std::stable_sort(controls.begin(), controls.end(),
                     [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    auto* pRowWidget = new QWidget(pBar);
    auto* pRow = new QHBoxLayout(pRowWidget);
    pRow->setContentsMargins(Scale(2, dUnitX), 0, Scale(2, dUnitX), 0);
    pRow->setSpacing(Scale(4, dUnitX));
    for (QWidget* pControl : controls) {
        const int nWidth = pControl->width();
        const int nHeight = pControl->height();
        if (qobject_cast<QLineEdit*>(pControl)) {
            pControl->setMinimumWidth(nWidth / 3);
            pControl->setFixedHeight(nHeight);
            pRow->addWidget(pControl, 1);
        } else {
            pControl->setFixedSize(nWidth, nHeight);
            pRow->addWidget(pControl, 0);
        }
    }
    // The row may be cut off rather than make the window wider.
    pBar->setMinimumWidth(1);
    pBar->setFixedHeight(Scale(pTemplate->cy, dUnitY));
    pBar->SetRow(pRowWidget);
    pLayout->insertWidget((nStyle & CBRS_TOP) ? 0 : pLayout->count(), pBar);
    pBar->hide();
    return TRUE;
}

void CDialogBar::GotoDlgCtrl(CWnd* pWndCtrl) {
    QWidget* pControl = pWndCtrl ? pWndCtrl->GetWidget() : nullptr;
    if (!pControl) return;
    pControl->setFocus(Qt::TabFocusReason);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pControl)) pEdit->selectAll();
}
