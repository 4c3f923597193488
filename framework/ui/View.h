// CView and CScrollView: the window inside a document's child frame, drawn through OnDraw.
#pragma once

#include "TextEncoding.h"
#include "Wnd.h"

#include <string_view>

class CDC;
class CDocument;
class QAbstractScrollArea;
class QPainter;

// What a print run knows; printing is started by CView::OnFilePrint.
struct CPrintInfo {
    BOOL m_bPreview = FALSE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw; // the printable area of the page, in device pixels
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Called once when the view is first shown: calls OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // From CDocument::UpdateAllViews: repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    // Prepares the CDC before OnDraw (a scroll view sets the viewport origin to the scroll position).
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // Its frame became active (bActivate) or inactive.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Printing: OnFilePrint asks for a printer (OnPreparePrinting → DoPreparePrinting), then
    // draws each page with OnPrepareDC and OnDraw between OnBeginPrinting and OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    void OnFilePrint();
    void OnFilePrintPreview();

    // Text dropped on the view, read as the clipboard's text is read (CF_TEXT bytes: code page 932,
    // or UTF-8 for text that it cannot hold). Nothing by default. Files dropped on a view go to the
    // main frame's OnDropFiles.
    virtual void OnDropText(std::string_view text, TextEncoding encoding);

    // Routes a command to this view's map, then to its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // The scroll area that shows the view (its viewport is the client area).
    QAbstractScrollArea* GetScrollArea() const;

    // Used by the framework when the view is made for a document in a frame.
    void Create(CDocument* pDoc, CWnd* pParentFrame);

protected:
    // The first pixel of the client area in logical coordinates (a scroll view: its position).
    virtual CPoint GetDeviceScrollPosition() const { return CPoint(); }
    // The client area was resized (a scroll view adjusts its scroll bars).
    virtual void OnSize(int cx, int cy);

private:
    friend class CDocument;
    friend class CViewWidget;
    void PaintNow(QPainter* pPainter, const RECT& rcDirty);
    CDocument* m_pDocument = nullptr;
};

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override;

    // The default page and line steps: a tenth of the total size, and a tenth of a page.
    static const SIZE sizeDefault;

    // Sets the scroll extent (nMapMode must be MM_TEXT: one unit a pixel). No scroll bar shows on
    // an axis whose extent fits the client area; the position is kept within the new extent.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // The scroll position in logical units: the logical point at the client area's top-left corner.
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT pt);
    // Scrolls as the scroll bars would: nScrollCode is MAKEWORD(horizontal, vertical) of SB_LINEUP,
    // SB_PAGEDOWN, SB_TOP, … (a line and a page are the steps of SetScrollSizes; SB_THUMBTRACK and
    // SB_THUMBPOSITION go to nPos; 0xFF leaves an axis alone). TRUE when the position changed.
    BOOL OnScroll(UINT nScrollCode, UINT nPos = 0, BOOL bDoScroll = TRUE);
    CSize GetTotalSize() const { return m_totalLog; }

    // Sets the viewport origin to minus the scroll position (drawing uses logical coordinates).
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    CPoint GetDeviceScrollPosition() const override;
    void OnSize(int cx, int cy) override;

private:
    void UpdateBars();
    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;
};
