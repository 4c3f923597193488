#include "View.h"

#include "Clipboard.h"
#include "Dc.h"
#include "Document.h"
#include "FrameWnd.h"
#include "WinApp.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <new>

// The scroll area behind a view: forwards painting, sizing and the right button to the view.
class CViewWidget : public QAbstractScrollArea {
public:
    explicit CViewWidget(QWidget* pParent) : QAbstractScrollArea(pParent) {
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setAcceptDrops(true); // the viewport's drag events come to the handlers below
    }

    CView* View() const { return dynamic_cast<CView*>(AfxWndFromWidget(this)); }

protected:
    void paintEvent(QPaintEvent* pEvent) override {
        CView* pView = View();
        if (!pView) return;
        QPainter painter(viewport());
        QRect rc = pEvent->rect();
        try {
            pView->PaintNow(&painter, RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1});
        } catch (const std::bad_alloc&) {
            // A message box cannot open inside a paint.
            QTimer::singleShot(0, [] { CWinApp::ReportOutOfMemory(); });
        }
    }

    void resizeEvent(QResizeEvent* pEvent) override {
        QAbstractScrollArea::resizeEvent(pEvent);
        if (CView* pView = View()) pView->OnSize(viewport()->width(), viewport()->height());
    }

    void scrollContentsBy(int, int) override { viewport()->update(); }

    void dragEnterEvent(QDragEnterEvent* pEvent) override {
        const QMimeData* pData = pEvent->mimeData();
        if (!AfxDroppedFiles(pData).empty() || HasTextBytes(pData)) pEvent->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* pEvent) override { pEvent->acceptProposedAction(); }
    void dropEvent(QDropEvent* pEvent) override {
        const QMimeData* pData = pEvent->mimeData();
        std::vector<CString> paths = AfxDroppedFiles(pData);
        CClipboardBlock text;
        TextEncoding encoding = TextEncoding::Cp932;
        if (paths.empty() && !GetTextBytes(pData, text, encoding)) return;
        pEvent->acceptProposedAction();
        // Carried out once the drag has ended: a question inside the drop would hold the source.
        QPointer<CViewWidget> pSelf(this);
        QTimer::singleShot(
            0, this, [pSelf, paths, text = std::make_shared<CClipboardBlock>(std::move(text)), encoding] {
                try {
                    if (!paths.empty()) {
                        if (CFrameWnd* pMain = AfxGetMainFrame()) pMain->OnDropFiles(paths);
                    } else if (CView* pView = pSelf ? pSelf->View() : nullptr) {
                        pView->OnDropText(std::string_view(text->Data(), text->Size()), encoding);
                    }
                } catch (const std::bad_alloc&) {
                    CWinApp::ReportOutOfMemory();
                }
            });
    }

    void mouseReleaseEvent(QMouseEvent* pEvent) override {
        CView* pView = View();
        if (pView && pEvent->button() == Qt::RightButton) {
            if (const AFX_MSGMAP_ENTRY* pEntry = pView->FindMessageEntry(AfxMsgKind::RButtonUp, 0)) {
                UINT nFlags = 0;
                Qt::MouseButtons buttons = pEvent->buttons();
                if (buttons & Qt::LeftButton) nFlags |= MK_LBUTTON;
                if (buttons & Qt::MiddleButton) nFlags |= MK_MBUTTON;
                if (pEvent->modifiers() & Qt::ShiftModifier) nFlags |= MK_SHIFT;
                if (pEvent->modifiers() & Qt::ControlModifier) nFlags |= MK_CONTROL;
                QPoint pt = pEvent->position().toPoint();
                AfxMouseArgs args{nFlags, CPoint(pt.x(), pt.y())};
                try {
                    pView->CallMessageEntry(pEntry, 0, &args);
                } catch (const std::bad_alloc&) {
                    CWinApp::ReportOutOfMemory();
                }
                return;
            }
        }
        QAbstractScrollArea::mouseReleaseEvent(pEvent);
    }
};

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

CView::CView() = default;

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::Create(CDocument* pDoc, CWnd* pParentFrame) {
    auto* pWidget = new CViewWidget(pParentFrame ? pParentFrame->GetWidget() : nullptr);
    SetOwnedWidget(pWidget);
    if (pDoc) pDoc->AddView(this);
}

QAbstractScrollArea* CView::GetScrollArea() const {
    return qobject_cast<QAbstractScrollArea*>(GetWidget());
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnDropText(std::string_view, TextEncoding) {}

void CView::OnSize(int, int) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (DispatchOwnCmdMsg(nID, nCode, pExtra)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

void CView::PaintNow(QPainter* pPainter, const RECT&) {
    CDC dc(pPainter, GetFont() && GetFont()->IsCreated() ? &GetFont()->GetQFont() : nullptr);
    if (const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(AfxMsgKind::EraseBkgnd, 0)) {
        CallMessageEntry(pEntry, 0, &dc);
    } else {
        RECT rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
    }
    dc.SetBkColor(RGB(255, 255, 255));
    dc.SetTextColor(RGB(0, 0, 0));
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo->m_bPreview) return TRUE;
    QPrintDialog dialog(&CWinApp::GetPrinter(), GetWidget());
    return dialog.exec() == QDialog::Accepted;
}

namespace {
void PrintPage(CView* pView, QPrinter* pPrinter, CPrintInfo* pInfo) {
    QPainter painter(pPrinter);
    if (!painter.isActive()) return;
    CDC dc(&painter);
    dc.SetPrinting(TRUE);
    QRect page = pPrinter->pageLayout().paintRectPixels(pPrinter->resolution());
    pInfo->m_rectDraw = CRect(0, 0, page.width(), page.height());
    pView->OnBeginPrinting(&dc, pInfo);
    pView->OnPrepareDC(&dc, pInfo);
    pView->OnDraw(&dc);
    pView->OnEndPrinting(&dc, pInfo);
}
} // namespace

void CView::OnFilePrint() {
    CPrintInfo info;
    if (!OnPreparePrinting(&info)) return;
    PrintPage(this, &CWinApp::GetPrinter(), &info);
}

void CView::OnFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info)) return;
    QPrintPreviewDialog dialog(&CWinApp::GetPrinter(), GetWidget());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [this, &info](QPrinter* pPrinter) { PrintPage(this, pPrinter, &info); });
    dialog.exec();
}

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    m_totalLog = CSize(std::max<LONG>(0, sizeTotal.cx), std::max<LONG>(0, sizeTotal.cy));
    m_pageDev =
        sizePage.cx > 0 || sizePage.cy > 0 ? CSize(sizePage) : CSize(m_totalLog.cx / 10, m_totalLog.cy / 10);
    m_lineDev =
        sizeLine.cx > 0 || sizeLine.cy > 0 ? CSize(sizeLine) : CSize(m_pageDev.cx / 10, m_pageDev.cy / 10);
    m_pageDev = CSize(std::max<LONG>(1, m_pageDev.cx), std::max<LONG>(1, m_pageDev.cy));
    m_lineDev = CSize(std::max<LONG>(1, m_lineDev.cx), std::max<LONG>(1, m_lineDev.cy));
    UpdateBars();
}

void CScrollView::UpdateBars() {
    QAbstractScrollArea* pArea = GetScrollArea();
    if (!pArea) return;
    QSize client = pArea->viewport()->size();
    QScrollBar* pH = pArea->horizontalScrollBar();
    QScrollBar* pV = pArea->verticalScrollBar();
    pH->setRange(0, std::max(0, m_totalLog.cx - client.width()));
    pH->setPageStep(m_pageDev.cx);
    pH->setSingleStep(m_lineDev.cx);
    pV->setRange(0, std::max(0, m_totalLog.cy - client.height()));
    pV->setPageStep(m_pageDev.cy);
    pV->setSingleStep(m_lineDev.cy);
}

CPoint CScrollView::GetScrollPosition() const {
    return GetDeviceScrollPosition();
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    QAbstractScrollArea* pArea = GetScrollArea();
    if (!pArea) return CPoint();
    return CPoint(pArea->horizontalScrollBar()->value(), pArea->verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(POINT pt) {
    QAbstractScrollArea* pArea = GetScrollArea();
    if (!pArea) return;
    pArea->horizontalScrollBar()->setValue(pt.x);
    pArea->verticalScrollBar()->setValue(pt.y);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC->IsPrinting() || pInfo) return;
    CPoint pos = GetDeviceScrollPosition();
    pDC->SetViewportOrg(-pos.x, -pos.y);
}

void CScrollView::OnSize(int, int) {
    UpdateBars();
}
