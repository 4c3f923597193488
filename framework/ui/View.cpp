/*
 * Connects framework views to Qt. CViewWidget, a scroll area, receives paint, resize,
 * drag-and-drop, mouse and key events and passes them to the CView registered for it. Input is
 * dispatched through the view's message map inside a CAfxInputScope. CView paints through a CDC in
 * a fixed order: erase, OnPrepareDC, then OnDraw. It routes commands to its own map and then to
 * its document, and prints or previews through the application's shared printer. CScrollView
 * stores its extent and steps on the Qt scroll bars and treats the bars' values as its scroll
 * position. std::bad_alloc thrown by handlers is caught and reported in a message box, deferred
 * when a dialog cannot open at that point.
 */
#include "View.h"

#include "Clipboard.h"
#include "Dc.h"
#include "Document.h"
#include "FrameWnd.h"
#include "InputScope.h"
#include "WinApp.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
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
    // The viewport is not auto-filled because PaintNow paints the background itself, either
    // through an EraseBkgnd handler or with a white fill. StrongFocus lets both a click and Tab
    // bring key events here.
    explicit CViewWidget(QWidget* pParent) : QAbstractScrollArea(pParent) {
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setAcceptDrops(true); // the viewport's drag events come to the handlers below
    }

    // Null when no window is registered for this widget or the one registered is not a CView, so
    // every handler below checks the result.
    CView* View() const { return dynamic_cast<CView*>(AfxWndFromWidget(this)); }

protected:
    // Qt's rectangle is inclusive and RECT is exclusive, hence the +1: a dirty area at x 0 with
    // width 100 has right() 99, which becomes RECT right 100.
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

    // The base class runs first so the viewport already has its new size when OnSize reads it;
    // CScrollView derives its bar ranges from that size.
    void resizeEvent(QResizeEvent* pEvent) override {
        QAbstractScrollArea::resizeEvent(pEvent);
        if (CView* pView = View()) pView->OnSize(viewport()->width(), viewport()->height());
    }

    // Nothing is moved pixel by pixel: the whole viewport repaints, and OnPrepareDC picks up the
    // new bar values as the drawing origin.
    void scrollContentsBy(int, int) override { viewport()->update(); }

    // A drag carrying neither files nor text is left unaccepted, so Qt offers no drop here.
    void dragEnterEvent(QDragEnterEvent* pEvent) override {
        const QMimeData* pData = pEvent->mimeData();
        if (!AfxDroppedFiles(pData).empty() || HasTextBytes(pData)) AfxAcceptDropAsCopy(pEvent);
    }
    // Qt only sends move events after dragEnterEvent accepted the drag, so each move can be
    // accepted as a copy without checking again.
    void dragMoveEvent(QDragMoveEvent* pEvent) override { AfxAcceptDropAsCopy(pEvent); }
    void dropEvent(QDropEvent* pEvent) override {
        const QMimeData* pData = pEvent->mimeData();
        // Files take precedence: the text is read only when no path was dropped. The encoding
        // starts as Cp932 and is passed on as GetTextBytes leaves it.
        std::vector<CString> paths = AfxDroppedFiles(pData);
        CClipboardBlock text;
        TextEncoding encoding = TextEncoding::Cp932;
        if (paths.empty() && !GetTextBytes(pData, text, encoding)) return;
        AfxAcceptDropAsCopy(pEvent);
        // Carried out once the drag has ended: a question inside the drop would hold the source.
        QPointer<CViewWidget> pSelf(this);
        QTimer::singleShot(
            0, this, [pSelf, paths, text = std::make_shared<CClipboardBlock>(std::move(text)), encoding] {
                try {
                    if (!paths.empty()) {
                        // Dropped files go to the main frame, not to this view, even when the view
                        // exists.
                        if (CFrameWnd* pMain = AfxGetMainFrame()) pMain->OnDropFiles(paths);
                    } else if (CView* pView = pSelf ? pSelf->View() : nullptr) {
                        pView->OnDropText(std::string_view(text->Data(), text->Size()), encoding);
                    }
                } catch (const std::bad_alloc&) {
                    CWinApp::ReportOutOfMemory();
                }
            });
    }

    // Only a left press is offered to the view. Other buttons, or a left press with no LButtonDown
    // handler, fall back to the scroll area.
    void mousePressEvent(QMouseEvent* pEvent) override {
        if (pEvent->button() != Qt::LeftButton || !SendMouse(AfxMsgKind::LButtonDown, *pEvent))
            QAbstractScrollArea::mousePressEvent(pEvent);
    }

    void mouseDoubleClickEvent(QMouseEvent* pEvent) override {
        if (pEvent->button() != Qt::LeftButton || !SendMouse(AfxMsgKind::LButtonDblClk, *pEvent))
            QAbstractScrollArea::mouseDoubleClickEvent(pEvent);
    }

    // Every move is offered, with or without a button held; the handler reads the held buttons
    // from the flags.
    void mouseMoveEvent(QMouseEvent* pEvent) override {
        if (!SendMouse(AfxMsgKind::MouseMove, *pEvent)) QAbstractScrollArea::mouseMoveEvent(pEvent);
    }

    void mouseReleaseEvent(QMouseEvent* pEvent) override {
        // End serves as a "no message" value for buttons other than left and right, which go
        // straight to the base class.
        const AfxMsgKind kind = pEvent->button() == Qt::LeftButton    ? AfxMsgKind::LButtonUp
                                : pEvent->button() == Qt::RightButton ? AfxMsgKind::RButtonUp
                                                                      : AfxMsgKind::End;
        if (kind == AfxMsgKind::End || !SendMouse(kind, *pEvent))
            QAbstractScrollArea::mouseReleaseEvent(pEvent);
    }

    void keyPressEvent(QKeyEvent* pEvent) override {
        CView* pView = View();
        const UINT nChar = AfxVirtualKey(pEvent->key());
        const AFX_MSGMAP_ENTRY* pEntry = pView ? pView->FindMessageEntry(AfxMsgKind::KeyDown, 0) : nullptr;
        // An unmapped key (AfxVirtualKey returns 0), or a view with no KeyDown handler, leaves the
        // key to the scroll area.
        if (!pEntry || nChar == 0) {
            // Without a handler the keys scroll as the scroll bars do.
            QAbstractScrollArea::keyPressEvent(pEvent);
            return;
        }
        CAfxInputScope scope(*pEvent);
        // Repeat count 1. The flags are 0x4000 for an autorepeated key and zero otherwise.
        AfxKeyArgs args{nChar, 1, pEvent->isAutoRepeat() ? 0x4000u : 0u};
        try {
            pView->CallMessageEntry(pEntry, 0, &args);
        } catch (const std::bad_alloc&) {
            CWinApp::ReportOutOfMemory();
        }
        // An update is requested after every handled key, including one whose handler ran out of
        // memory.
        CWinApp::RequestCommandUpdate(); // what the view enables may follow what the key did
    }

private:
    // Calls the view's handler of the mouse message; FALSE when it has none.
    bool SendMouse(AfxMsgKind kind, const QMouseEvent& event) {
        // The flags come from the buttons Qt reports as held during the event. A release no longer
        // includes the released button, so LButtonUp carries no MK_LBUTTON, while LButtonDown
        // does.
        CView* pView = View();
        const AFX_MSGMAP_ENTRY* pEntry = pView ? pView->FindMessageEntry(kind, 0) : nullptr;
        if (!pEntry) return false;
        CAfxInputScope scope(event);
        UINT nFlags = 0;
        const Qt::MouseButtons buttons = event.buttons();
        if (buttons & Qt::LeftButton) nFlags |= MK_LBUTTON;
        if (buttons & Qt::RightButton) nFlags |= MK_RBUTTON;
        if (buttons & Qt::MiddleButton) nFlags |= MK_MBUTTON;
        if (event.modifiers() & Qt::ShiftModifier) nFlags |= MK_SHIFT;
        if (event.modifiers() & Qt::ControlModifier) nFlags |= MK_CONTROL;
        // Viewport coordinates, that is client-area pixels without the scroll offset added.
        const QPoint pt = event.position().toPoint();
        AfxMouseArgs args{nFlags, CPoint(pt.x(), pt.y())};
        try {
            pView->CallMessageEntry(pEntry, 0, &args);
        } catch (const std::bad_alloc&) {
            CWinApp::ReportOutOfMemory();
        }
        // What the view enables may follow what the click did (once the button is up: a drag
        // costs no update per move).
        if (kind != AfxMsgKind::MouseMove && kind != AfxMsgKind::LButtonDown) CWinApp::RequestCommandUpdate();
        return true;
    }
};

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

CView::CView() = default;

// Removes this view from its document so the document's view list keeps no pointer to a destroyed
// view.
CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// The widget is created first, parented to the frame's widget when there is a frame, and only then
// is the view added to the document.
void CView::Create(CDocument* pDoc, CWnd* pParentFrame) {
    auto* pWidget = new CViewWidget(pParentFrame ? pParentFrame->GetWidget() : nullptr);
    SetOwnedWidget(pWidget);
    if (pDoc) pDoc->AddView(this);
}

// Null when there is no widget yet or the widget is not a scroll area.
QAbstractScrollArea* CView::GetScrollArea() const {
    return qobject_cast<QAbstractScrollArea*>(GetWidget());
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

// Invalidates the whole client area with erase; a later paint redraws everything through PaintNow.
void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnDropText(std::string_view, TextEncoding) {}

void CView::OnSize(int, int) {}

// The view's own map comes first. With no document, a command the view does not handle returns
// FALSE.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (DispatchOwnCmdMsg(nID, nCode, pExtra)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

// The dirty rectangle is not used: the whole client area is drawn, and Qt's painter clips to the
// region being updated. The erase step runs before OnPrepareDC so it is not shifted by the scroll
// origin. The colours are reset after it, so a background handler cannot change the colours OnDraw
// starts with.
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

// Preview shows its own dialog, so no printer dialog opens for it. A cancelled printer dialog
// returns FALSE, and OnFilePrint then stops.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo->m_bPreview) return TRUE;
    QPrintDialog dialog(&CWinApp::GetPrinter(), GetWidget());
    return dialog.exec() == QDialog::Accepted;
}

namespace {
// Opening a QPainter on the printer starts the job. An inactive painter means nothing can be
// printed, and no printing hook runs. Each call draws one page; m_nCurPage is not advanced.
void PrintPage(CView* pView, QPrinter* pPrinter, CPrintInfo* pInfo) {
    QPainter painter(pPrinter);
    if (!painter.isActive()) return;
    CDC dc(&painter);
    dc.SetPrinting(TRUE);
    // m_rectDraw is the printable area at the printer's resolution, with its origin moved to 0,0.
    // SetPrinting makes CScrollView::OnPrepareDC leave the origin alone.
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

// Capturing info by reference is fine because exec is modal and returns before info goes away.
// Each preview refresh calls PrintPage again, so OnBeginPrinting and OnEndPrinting run once per
// refresh.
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

// A bar's maximum is the part of the extent that does not fit: total 1000 in a 400-pixel viewport
// gives 0..600, and an extent smaller than the viewport gives 0..0. QScrollBar clamps the current
// value into a new range.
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

// Logical and device positions are the same here, one unit a pixel.
CPoint CScrollView::GetScrollPosition() const {
    return GetDeviceScrollPosition();
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    QAbstractScrollArea* pArea = GetScrollArea();
    if (!pArea) return CPoint();
    return CPoint(pArea->horizontalScrollBar()->value(), pArea->verticalScrollBar()->value());
}

// setValue clamps each coordinate to its bar's range. A change reaches scrollContentsBy, which
// repaints.
void CScrollView::ScrollToPosition(POINT pt) {
    QAbstractScrollArea* pArea = GetScrollArea();
    if (!pArea) return;
    pArea->horizontalScrollBar()->setValue(pt.x);
    pArea->verticalScrollBar()->setValue(pt.y);
}

namespace {
// One axis's request, as the scroll bar's own arrows, trough and ends would carry it out.
bool ScrollBarRequest(QScrollBar* pBar, UINT nCode, UINT nPos) {
    // The Qt actions use the steps set in UpdateBars and stop at the bar's ends. Thumb codes set
    // nPos directly, and any other code, such as 0xFF, changes nothing. The before/after
    // comparison makes a request already at a limit report FALSE.
    const int nBefore = pBar->value();
    switch (nCode) {
    case SB_LINEUP:
        pBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case SB_LINEDOWN:
        pBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case SB_PAGEUP:
        pBar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case SB_PAGEDOWN:
        pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case SB_TOP:
        pBar->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case SB_BOTTOM:
        pBar->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pBar->setValue(static_cast<int>(nPos));
        break;
    default:
        break;
    }
    return pBar->value() != nBefore;
}
} // namespace

// The low byte is the horizontal code and the next byte the vertical one, and both axes share
// nPos. For example, MAKEWORD(0xFF, SB_LINEDOWN) moves down one line and leaves the horizontal
// position alone. With bDoScroll FALSE nothing moves.
BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    QAbstractScrollArea* pArea = GetScrollArea();
    if (!pArea || !bDoScroll) return FALSE;
    const bool bHorizontal = ScrollBarRequest(pArea->horizontalScrollBar(), nScrollCode & 0xFF, nPos);
    const bool bVertical = ScrollBarRequest(pArea->verticalScrollBar(), (nScrollCode >> 8) & 0xFF, nPos);
    return bHorizontal || bVertical;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // Printing, and any call given a CPrintInfo, draws from logical 0,0. On screen, position
    // (0,120) makes logical y 120 appear at the viewport's top row.
    if (pDC->IsPrinting() || pInfo) return;
    CPoint pos = GetDeviceScrollPosition();
    pDC->SetViewportOrg(-pos.x, -pos.y);
}

// The bar ranges depend on the viewport's size, so they are recomputed on every resize.
void CScrollView::OnSize(int, int) {
    UpdateBars();
}
