// The selection: a run of text from the anchor to the caret, made by a drag of the left button
// (a double-click selects a word and drags by words, a triple-click a line), by Shift with the
// movement keys (VuxViewKeys.cpp), by Select All and by Find. Its places are always character
// boundaries, so it never splits a double-byte character or a UTF-8 sequence. It is offered to the
// desktop's primary selection as it changes.
#include "VuxView.h"

#include "Clipboard.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kLeftMargin = 5;
constexpr int kTopMargin = 1;
constexpr UINT_PTR kDragScrollTimer = 1; // scrolls while a drag holds the pointer outside the view
constexpr UINT kDragScrollMillis = 50;

std::string_view DrawnBytes(const CString& line) {
    return std::string_view(line.GetString(), static_cast<size_t>(CVuxView::DrawnLength(line)));
}

} // namespace

const CString* CVuxView::LineAt(int nLine) {
    const CExStringList& list = GetShownList();
    const POSITION pos = FindLine(list, nLine);
    return pos ? &list.GetAt(pos) : nullptr;
}

CVuxView::CTextPos CVuxView::EndOfList() {
    const int nCount = GetShownList().GetCount();
    if (nCount == 0) return {};
    const CString& last = *LineAt(nCount - 1);
    const int nLength = DrawnLength(last);
    // A last line without a line end ends where its text does.
    return nLength == last.GetLength() ? CTextPos{nCount - 1, nLength} : CTextPos{nCount, 0};
}

CVuxView::CTextPos CVuxView::Normalized(CTextPos pos) {
    const int nCount = GetShownList().GetCount();
    if (pos.nLine < 0 || nCount == 0) return {};
    if (pos.nLine >= nCount) return EndOfList();
    const CString& line = *LineAt(pos.nLine);
    const std::string_view text = DrawnBytes(line);
    const size_t nOffset = std::clamp<size_t>(static_cast<size_t>(std::max(pos.nOffset, 0)), 0, text.size());
    return {pos.nLine, static_cast<int>(CharStart(GetShownEncoding(), text, nOffset))};
}

void CVuxView::GetSelection(CTextPos* pStart, CTextPos* pEnd) const {
    *pStart = std::min(m_anchor, m_caret);
    *pEnd = std::max(m_anchor, m_caret);
}

void CVuxView::SetSelection(CTextPos anchor, CTextPos caret) {
    if (GetShownList().GetCount() == 0) return;
    m_anchor = Normalized(anchor);
    m_caret = Normalized(caret);
    m_bCaret = TRUE;
    ScrollIntoView(m_caret);
    if (HasSelection()) OfferPrimarySelection();
    Invalidate(FALSE);
}

void CVuxView::ClearSelection() {
    const BOOL bHad = m_bCaret;
    m_bCaret = FALSE;
    m_anchor = m_caret = {};
    m_dragUnit = DragUnit::None;
    m_nCaretX = -1;
    KillTimer(kDragScrollTimer);
    // The offer named places in lists that are about to change.
    if (m_primary.pList != nullptr) ReleasePrimarySelection(this);
    m_primary = {};
    if (bHad) Invalidate(FALSE);
}

BOOL CVuxView::SelectionInLine(int nLine, int nLength, int* pnFrom, int* pnTo, BOOL* pbLineEnd) const {
    if (!HasSelection()) return FALSE;
    CTextPos start, end;
    GetSelection(&start, &end);
    if (nLine < start.nLine || nLine > end.nLine ||
        (nLine == end.nLine && end.nOffset == 0 && nLine != start.nLine))
        return FALSE;
    *pnFrom = nLine == start.nLine ? std::min(start.nOffset, nLength) : 0;
    *pnTo = nLine == end.nLine ? std::min(end.nOffset, nLength) : nLength;
    *pbLineEnd = nLine < end.nLine;
    return TRUE;
}

std::string CVuxView::GetText(CTextPos start, CTextPos end) {
    std::string text;
    const CExStringList& list = GetShownList();
    POSITION pos = FindLine(list, start.nLine);
    for (int nLine = start.nLine; pos != nullptr && nLine <= end.nLine; ++nLine) {
        const CString& line = list.GetNext(pos);
        const size_t nFrom = nLine == start.nLine ? static_cast<size_t>(start.nOffset) : 0;
        const size_t nTo = nLine == end.nLine ? static_cast<size_t>(end.nOffset) : line.Size();
        if (nTo > nFrom) text.append(line.GetString() + nFrom, nTo - nFrom);
    }
    return text;
}

void CVuxView::PrepareMeasuringDC(CDC& dc) {
    // A memory device context measures the font as a paint would, and reads the lines' bytes as
    // the paint does: a UTF-8 line read as code page 932 has other characters of other widths.
    dc.CreateCompatibleDC(nullptr);
    if (m_font.IsCreated()) dc.SelectObject(&m_font);
    dc.SetTextEncoding(GetShownEncoding());
}

CVuxView::CTextPos CVuxView::HitTest(CPoint point) {
    const int nCount = GetShownList().GetCount();
    if (nCount == 0) return {};
    const CPoint scroll = GetScrollPosition();
    const int nPitch = LinePitch(std::max(m_nExtentLineHeight, 1));
    const long long y = static_cast<long long>(scroll.y) + point.y - kTopMargin;
    if (y < 0) return {};
    const long long nLine = y / nPitch;
    if (nLine >= nCount) return EndOfList();
    const CString& line = *LineAt(static_cast<int>(nLine));
    CDC dc;
    PrepareMeasuringDC(dc);
    const long long x = static_cast<long long>(scroll.x) + point.x - kLeftMargin;
    return {static_cast<int>(nLine), XToOffset(&dc, line, x)};
}

void CVuxView::WordAround(CTextPos pos, CTextPos* pStart, CTextPos* pEnd) {
    *pStart = *pEnd = pos;
    const CString* pLine = LineAt(pos.nLine);
    if (!pLine) return;
    const std::string_view text = DrawnBytes(*pLine);
    if (text.empty()) return;
    // At the end of a line the word is the one before the place.
    size_t n = static_cast<size_t>(pos.nOffset);
    if (n >= text.size()) n = PrevCharBoundary(GetShownEncoding(), text, text.size());
    size_t nStart, nEnd;
    WordAt(GetShownEncoding(), text, n, &nStart, &nEnd);
    *pStart = {pos.nLine, static_cast<int>(nStart)};
    *pEnd = {pos.nLine, static_cast<int>(nEnd)};
}

void CVuxView::LineAround(CTextPos pos, CTextPos* pStart, CTextPos* pEnd) {
    // The whole line with its line end: up to the start of the next line.
    const int nLine = std::min(pos.nLine, GetShownList().GetCount() - 1);
    *pStart = {nLine, 0};
    *pEnd = Normalized({nLine + 1, 0});
}

void CVuxView::ScrollIntoView(CTextPos pos) {
    const int nCount = GetShownList().GetCount();
    if (nCount == 0) return;
    const int nLine = std::min(pos.nLine, nCount - 1);
    const CString& line = *LineAt(nLine);
    const int nOffset = pos.nLine < nCount ? pos.nOffset : DrawnLength(line);
    CRect rcClient;
    GetClientRect(&rcClient);
    const CSize step = LineStep();
    CPoint scroll = GetScrollPosition();
    const long long yTop = static_cast<long long>(nLine) * step.cy;
    if (yTop < scroll.y)
        scroll.y = static_cast<int>(yTop);
    else if (yTop + step.cy + kTopMargin > static_cast<long long>(scroll.y) + rcClient.Height())
        scroll.y =
            static_cast<int>(std::min<long long>(yTop + step.cy + kTopMargin - rcClient.Height(), INT_MAX));
    CDC dc;
    PrepareMeasuringDC(dc);
    const long long x = kLeftMargin + OffsetToX(&dc, line, nOffset);
    if (x - step.cx < scroll.x)
        scroll.x = static_cast<int>(std::max<long long>(x - step.cx, 0));
    else if (x + step.cx > static_cast<long long>(scroll.x) + rcClient.Width())
        scroll.x = static_cast<int>(std::min<long long>(x + step.cx - rcClient.Width(), INT_MAX));
    if (!(scroll == GetScrollPosition())) ScrollToPosition(scroll);
}

void CVuxView::OfferPrimarySelection() {
    const CExStringList& list = GetShownList();
    GetSelection(&m_primary.start, &m_primary.end);
    m_primary.pList = &list;
    m_primary.posHead = list.GetHeadPosition();
    m_primary.posTail = list.GetTailPosition();
    m_primary.nCount = list.GetCount();
    // The text is built only when another program asks for it, from the list as it was selected:
    // a list that has changed since gives nothing.
    SetPrimarySelection(this, GetShownEncoding(), [this](std::string& bytes) {
        const CExStringList& shown = GetShownList();
        if (m_primary.pList != &shown || m_primary.nCount != shown.GetCount() ||
            m_primary.posHead != shown.GetHeadPosition() || m_primary.posTail != shown.GetTailPosition())
            return false;
        bytes = GetText(m_primary.start, m_primary.end);
        return true;
    });
}

void CVuxView::OnLButtonDown(UINT nFlags, CPoint point) {
    if (GetShownList().GetCount() == 0) return;
    const CTextPos pos = HitTest(point);
    // A press soon after a double-click, near it, is the third click of a triple-click.
    const bool bTriple =
        m_bDblClk && static_cast<unsigned long>(GetMessageTime() - m_nDblClkTime) <= GetDoubleClickTime() &&
        std::abs(point.x - m_ptDblClk.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(point.y - m_ptDblClk.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    m_bDblClk = FALSE;
    m_nCaretX = -1;
    m_ptDrag = point;
    if (bTriple) {
        LineAround(pos, &m_dragStart, &m_dragEnd);
        m_dragUnit = DragUnit::Line;
        SetSelection(m_dragStart, m_dragEnd);
    } else {
        m_dragUnit = DragUnit::Char;
        SetSelection((nFlags & MK_SHIFT) && m_bCaret ? m_anchor : pos, pos);
    }
}

void CVuxView::OnLButtonDblClk(UINT /*nFlags*/, CPoint point) {
    if (GetShownList().GetCount() == 0) return;
    WordAround(HitTest(point), &m_dragStart, &m_dragEnd);
    m_dragUnit = DragUnit::Word;
    SetSelection(m_dragStart, m_dragEnd);
    m_bDblClk = TRUE;
    m_nDblClkTime = GetMessageTime();
    m_ptDblClk = point;
}

void CVuxView::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_dragUnit == DragUnit::None || !(nFlags & MK_LBUTTON)) return;
    m_ptDrag = point;
    DragTo(point);
    // Outside the client area the text scrolls on by itself while the button is held.
    CRect rcClient;
    GetClientRect(&rcClient);
    if (point.y < 0 || point.y >= rcClient.Height() || point.x < 0 || point.x >= rcClient.Width())
        SetTimer(kDragScrollTimer, kDragScrollMillis);
    else
        KillTimer(kDragScrollTimer);
}

void CVuxView::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
    m_dragUnit = DragUnit::None;
    KillTimer(kDragScrollTimer);
}

void CVuxView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kExplorerTimer) {
        KillTimer(nIDEvent);
        PrepareExplorer();
        return;
    }
    if (nIDEvent != kDragScrollTimer || m_dragUnit == DragUnit::None) {
        KillTimer(nIDEvent);
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    const BYTE nVertical = m_ptDrag.y < 0 ? SB_LINEUP : m_ptDrag.y >= rcClient.Height() ? SB_LINEDOWN : 0xFF;
    const BYTE nHorizontal = m_ptDrag.x < 0                   ? SB_LINELEFT
                             : m_ptDrag.x >= rcClient.Width() ? SB_LINERIGHT
                                                              : 0xFF;
    OnScroll(MAKEWORD(nHorizontal, nVertical));
    DragTo(m_ptDrag);
}

void CVuxView::DragTo(CPoint point) {
    const CTextPos pos = HitTest(point);
    CTextPos start = pos, end = pos;
    switch (m_dragUnit) {
    case DragUnit::Char:
        SetSelection(m_anchor, pos);
        return;
    case DragUnit::Word:
        WordAround(pos, &start, &end);
        break;
    case DragUnit::Line:
        LineAround(pos, &start, &end);
        break;
    case DragUnit::None:
        return;
    }
    // Whole words or lines from the one the drag began with to the one under the pointer.
    if (start < m_dragStart)
        SetSelection(m_dragEnd, start);
    else
        SetSelection(m_dragStart, std::max(end, m_dragEnd));
}

void CVuxView::OnEditSelectAll() {
    const CPoint scroll = GetScrollPosition();
    SetSelection({0, 0}, EndOfList());
    ScrollToPosition(scroll); // the view stays where it is
}

void CVuxView::OnUpdateEditSelectAll(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetShownList().GetCount() != 0);
}
