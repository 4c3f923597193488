// Scrolling by keys and scroll bars: an arrow key or a scroll bar arrow moves one line down or one
// average character width across, Page Up and Page Down and a click in the trough move a page, the
// wheel as many lines as the desktop says; Home and End go to the left and right edge, Ctrl+Home
// and Ctrl+End to the first and last line. A step never depends on the document's size.
//
// With Shift the same keys move the caret instead, by a character, a line or a page, to the start
// or end of its line or of the list, and select from the anchor to it; the first such key puts the
// caret at the start of the first line shown.
#include "VuxView.h"

#include <algorithm>

namespace {

constexpr BYTE kNoScroll = 0xFF; // leaves an axis as it is

} // namespace

CSize CVuxView::LineStep() const {
    return CSize(std::max(m_nExtentCharWidth, 1), LinePitch(std::max(m_nExtentLineHeight, 1)));
}

CSize CVuxView::PageStep() const {
    const CSize line = LineStep();
    CRect rcClient;
    GetClientRect(&rcClient);
    // Whole lines, so that a line that was fully shown at the bottom is at the top after a page.
    const int nLines = rcClient.Height() / line.cy;
    return CSize(std::max(rcClient.Width() - line.cx, line.cx), std::max(nLines - 1, 1) * line.cy);
}

void CVuxView::OnSize(int cx, int cy) {
    SetScrollSizes(MM_TEXT, CSize(m_nTotalWidth, m_nTotalHeight), PageStep(), LineStep());
    CScrollView::OnSize(cx, cy);
}

void CVuxView::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
    const bool bControl = GetKeyState(VK_CONTROL) < 0;
    if (GetKeyState(VK_SHIFT) < 0 && GetShownList().GetCount() != 0) {
        switch (nChar) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END: {
            if (!m_bCaret) {
                const int nTop = (GetScrollPosition().y + LineStep().cy - 1) / LineStep().cy;
                m_anchor = m_caret = Normalized({nTop, 0});
                m_bCaret = TRUE;
            }
            SetSelection(m_anchor, CaretMovedBy(nChar, bControl));
            return;
        }
        default:
            break;
        }
    }
    BYTE nHorizontal = kNoScroll, nVertical = kNoScroll;
    switch (nChar) {
    case VK_UP:
        nVertical = SB_LINEUP;
        break;
    case VK_DOWN:
        nVertical = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        nVertical = SB_PAGEUP;
        break;
    case VK_NEXT:
        nVertical = SB_PAGEDOWN;
        break;
    case VK_LEFT:
        nHorizontal = SB_LINELEFT;
        break;
    case VK_RIGHT:
        nHorizontal = SB_LINERIGHT;
        break;
    case VK_HOME:
        (bControl ? nVertical : nHorizontal) = SB_TOP;
        break;
    case VK_END:
        (bControl ? nVertical : nHorizontal) = SB_BOTTOM;
        break;
    default:
        return;
    }
    OnScroll(MAKEWORD(nHorizontal, nVertical));
}

CVuxView::CTextPos CVuxView::CaretMovedBy(UINT nChar, bool bControl) {
    const int nCount = GetShownList().GetCount();
    const TextEncoding encoding = GetShownEncoding();
    CTextPos pos = m_caret;
    const CString* pLine = LineAt(std::min(pos.nLine, nCount - 1));
    const std::string_view text(pLine->GetString(), static_cast<size_t>(DrawnLength(*pLine)));
    if (pos.nLine >= nCount) pos = {nCount - 1, static_cast<int>(text.size())}; // after the last line end
    // Up and down keep the caret's x as it was when the first of them ran.
    CDC dc;
    PrepareMeasuringDC(dc);
    auto lineAt = [&](long long nLine) {
        if (nLine < 0) return CTextPos{0, 0};
        if (nLine >= nCount) return EndOfList();
        if (m_nCaretX < 0) m_nCaretX = OffsetToX(&dc, *pLine, pos.nOffset);
        const int n = static_cast<int>(nLine);
        return CTextPos{n, XToOffset(&dc, *LineAt(n), m_nCaretX)};
    };
    const int nPage = std::max(PageStep().cy / LineStep().cy, 1);
    switch (nChar) {
    case VK_LEFT:
        m_nCaretX = -1;
        if (m_caret.nLine >= nCount) return pos; // to the end of the last line, before its line end
        if (pos.nOffset > 0)
            return {pos.nLine, static_cast<int>(PrevCharBoundary(encoding, text, pos.nOffset))};
        return pos.nLine > 0 ? CTextPos{pos.nLine - 1, DrawnLength(*LineAt(pos.nLine - 1))} : pos;
    case VK_RIGHT:
        m_nCaretX = -1;
        if (m_caret.nLine >= nCount) return m_caret;
        if (static_cast<size_t>(pos.nOffset) < text.size())
            return {pos.nLine, static_cast<int>(NextCharBoundary(encoding, text, pos.nOffset))};
        return Normalized({pos.nLine + 1, 0}); // over the line end
    case VK_UP:
        return lineAt(static_cast<long long>(pos.nLine) - 1);
    case VK_DOWN:
        return lineAt(static_cast<long long>(pos.nLine) + 1);
    case VK_PRIOR:
        OnScroll(MAKEWORD(kNoScroll, SB_PAGEUP));
        return lineAt(static_cast<long long>(pos.nLine) - nPage);
    case VK_NEXT:
        OnScroll(MAKEWORD(kNoScroll, SB_PAGEDOWN));
        return lineAt(static_cast<long long>(pos.nLine) + nPage);
    case VK_HOME:
        m_nCaretX = -1;
        return bControl ? CTextPos{0, 0} : CTextPos{pos.nLine, 0};
    case VK_END:
        m_nCaretX = -1;
        return bControl || m_caret.nLine >= nCount ? EndOfList()
                                                   : CTextPos{pos.nLine, static_cast<int>(text.size())};
    default:
        return m_caret;
    }
}
