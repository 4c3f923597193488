// The view's state and drawing: construction, the initial update, the extents, the paint and the
// background.
#include "VuxView.h"

#include "Clipboard.h"
#include "ProfileKeys.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CVuxView, CScrollView)

namespace {

constexpr int kLeftMargin = 5;
constexpr int kTopMargin = 1;
// Metrics an update uses before the font has been measured.
constexpr int kDefaultCharWidth = 6;
constexpr int kDefaultLineHeight = 12;

int ClampToInt(long long n) {
    return static_cast<int>(std::clamp<long long>(n, 0, INT_MAX));
}

} // namespace

CVuxView::CVuxView() = default;

CVuxView::~CVuxView() {
    if (m_primary.pList != nullptr) ReleasePrimarySelection(this);
}

CExStringList& CVuxView::GetShownList() const {
    return GetDocument()->m_list[m_nDisplay == kConvertedList ? kConvertedList : kOriginalList];
}

TextEncoding CVuxView::GetShownEncoding() const {
    return GetDocument()->m_encoding[m_nDisplay == 1 ? 1 : 0];
}

int CVuxView::ExtentHeight(long long nLines, int nLineHeight) {
    return ClampToInt(kTopMargin + nLines * LinePitch(nLineHeight));
}

int CVuxView::ExtentWidth(long long nMaxLineLength, int nAveCharWidth) {
    return ClampToInt(static_cast<long long>(nAveCharWidth) * nMaxLineLength + 20);
}

int CVuxView::DrawnLength(const CString& line) {
    const std::string_view bytes = line.View();
    size_t n = bytes.size();
    if (n >= 2 && bytes[n - 2] == '\r' && bytes[n - 1] == '\n')
        n -= 2;
    else if (n >= 1 && bytes[n - 1] == '\n')
        n -= 1;
    return ClampToInt(static_cast<long long>(n));
}

long long CVuxView::LineColumns(const CString& line, TextEncoding encoding) {
    const int nLength = line.GetLength();
    if (encoding == TextEncoding::Cp932) return nLength;
    // Each character is counted at its first byte: one of one or two bytes is narrow (as are the
    // half-width katakana U+FF61 to U+FF9F, EF BD A1 to EF BE 9F, and U+FFFD for a byte that starts
    // nothing), a longer one is wide.
    const auto* p = reinterpret_cast<const unsigned char*>(line.GetString());
    long long nColumns = 0;
    for (int i = 0; i < nLength; ++i) {
        const unsigned b = p[i];
        if ((b & 0xC0) == 0x80) continue; // continues a character
        const bool bHalfWidth =
            b == 0xEF && i + 2 < nLength &&
            ((p[i + 1] == 0xBD && p[i + 2] >= 0xA1) || (p[i + 1] == 0xBE && p[i + 2] <= 0x9F));
        nColumns += b < 0xE0 || b > 0xF4 || bHalfWidth ? 1 : 2;
    }
    return nColumns;
}

int CVuxView::MeasureWidestLine(CExStringList& list, TextEncoding encoding) {
    // Every command that changes a list empties it with RemoveAll first, which forgets the
    // remembered length, and refills it: a list filled from batches already knows its longest
    // line, any other is walked once here. A UTF-8 list is measured by its characters, a walk at
    // each update.
    if (encoding == TextEncoding::Cp932) return list.GetCachedMaxLength();
    long long nWidest = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        nWidest = std::max(nWidest, LineColumns(list.GetNext(pos), encoding));
    return ClampToInt(nWidest);
}

void CVuxView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate(); // OnUpdate with the metrics not yet known

    m_clrBack = VuxProfile::LoadColor(VuxProfile::BkgCol, m_colorSetting);
    LoadDisplayFont();

    // A further window on a document that already holds lines gets its extent now, measured in its
    // own font, so that it can scroll at once.
    ReadFontMetrics();
    RecalcExtent();
}

void CVuxView::LoadDisplayFont() {
    const CProfileFontKey& key = VuxProfile::DisplayFont;
    m_fontSetting.Load(key.pszSection, key.pszPrefix, &m_logFont, &m_lFontExtra);
    CFont font;
    if (font.CreateFontIndirect(&m_logFont)) {
        m_font = font;
        SetFont(&m_font, TRUE);
    }
}

void CVuxView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/) {
    // Places in lists that have changed mean nothing any more, nor does a ranking made of them.
    if (lHint != kHintListsUnchanged) {
        ClearSelection();
        ExplorerListsChanged();
    }
    RecalcExtent();
    CScrollView::OnUpdate(nullptr, 0, nullptr);
}

void CVuxView::RecalcExtent() {
    CExStringList& list = GetShownList();
    m_nLineCount = list.GetCount();
    const int nCharWidth = m_tm.tmAveCharWidth != 0 ? m_tm.tmAveCharWidth : kDefaultCharWidth;
    const int nLineHeight = m_tm.tmHeight != 0 ? m_tm.tmHeight : kDefaultLineHeight;
    // The lists may have been rebuilt: positions noted before are no longer to be trusted.
    IndexLines(list);
    m_longLines.clear();
    if (m_nLineCount != 0) {
        m_nMaxLineLength = MeasureWidestLine(list, GetShownEncoding());
        m_nTotalWidth = ExtentWidth(m_nMaxLineLength, nCharWidth);
        m_nTotalHeight = ExtentHeight(m_nLineCount, nLineHeight);
    } else {
        m_nTotalWidth = 0;
        m_nTotalHeight = 0;
    }
    m_nExtentCharWidth = nCharWidth;
    m_nExtentLineHeight = nLineHeight;
    Invalidate(TRUE);
    SetScrollSizes(MM_TEXT, CSize(m_nTotalWidth, m_nTotalHeight), PageStep(), LineStep());
}

void CVuxView::ReadFontMetrics() {
    // A memory device context measures the font as a paint would.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    if (m_font.IsCreated()) dc.SelectObject(&m_font);
    dc.GetTextMetrics(&m_tm);
}

void CVuxView::IndexLines(const CExStringList& list) {
    m_lineIndex.clear();
    if (list.GetCount() != 0) m_lineIndex.push_back(list.GetHeadPosition());
    m_pIndexedList = &list;
    m_nIndexedCount = list.GetCount();
    m_posIndexedHead = list.GetHeadPosition();
    m_posIndexedTail = list.GetTailPosition();
    m_posTop = nullptr;
    m_nTopIndex = -1;
}

POSITION CVuxView::FindLine(const CExStringList& list, int nIndex) {
    const int nCount = list.GetCount();
    if (nIndex < 0 || nIndex >= nCount) return nullptr;

    POSITION pos = nullptr;
    int nAt = 0;
    const bool bIndexed = m_pIndexedList == &list && m_nIndexedCount == nCount &&
                          m_posIndexedHead == list.GetHeadPosition() &&
                          m_posIndexedTail == list.GetTailPosition() && !m_lineIndex.empty();
    if (bIndexed) {
        // The index grows as far as paints have needed it, so an update walks nothing.
        const size_t nSlot = static_cast<size_t>(nIndex / kLineIndexStep);
        while (m_lineIndex.size() <= nSlot) {
            POSITION next = m_lineIndex.back();
            for (int i = 0; i < kLineIndexStep; ++i)
                list.GetNext(next);
            m_lineIndex.push_back(next);
        }
        pos = m_lineIndex[nSlot];
        nAt = static_cast<int>(nSlot) * kLineIndexStep;
        if (m_nTopIndex >= 0 && std::abs(nIndex - m_nTopIndex) < nIndex - nAt) {
            pos = m_posTop;
            nAt = m_nTopIndex;
        }
    } else {
        // The list changed since the last update (a paint before the command's update): walk
        // from the nearer end, and remember nothing.
        if (nIndex < nCount / 2) {
            pos = list.GetHeadPosition();
        } else {
            pos = list.GetTailPosition();
            nAt = nCount - 1;
        }
    }
    for (; nAt < nIndex; ++nAt)
        list.GetNext(pos);
    for (; nAt > nIndex; --nAt)
        list.GetPrev(pos);

    if (bIndexed) {
        m_posTop = pos;
        m_nTopIndex = nIndex;
    }
    return pos;
}

void CVuxView::OnDraw(CDC* pDC) {
    // Colours come from the profile at every paint, so a change shows in every open view.
    m_clrText = VuxProfile::LoadColor(VuxProfile::TextCol, m_colorSetting);
    m_clrQuote = VuxProfile::LoadColor(VuxProfile::TextQuo, m_colorSetting);
    m_clrBack = VuxProfile::LoadColor(VuxProfile::BkgCol, m_colorSetting);

    pDC->SetBkColor(m_clrBack);
    if (m_font.IsCreated()) pDC->SelectObject(&m_font);
    pDC->GetTextMetrics(&m_tm);
    const int nLineHeight = std::max<int>(m_tm.tmHeight, 1);
    const int nPitch = LinePitch(nLineHeight);

    CRect rcClient;
    GetClientRect(&rcClient);
    const int nMaxLines = rcClient.Height() / nPitch + 2;

    CExStringList& list = GetShownList();
    if (list.GetCount() == 0) {
        // The next welcome line, centred, in the device context's own text colour.
        pDC->SetTextEncoding(TextEncoding::Cp932);
        if (s_pWelcomeLines == nullptr) return;
        const CStringList& welcome = *s_pWelcomeLines;
        if (m_posWelcome == nullptr) m_posWelcome = welcome.GetHeadPosition();
        if (m_posWelcome != nullptr) {
            const CString& line = welcome.GetNext(m_posWelcome);
            pDC->DrawText(line, &rcClient, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        return;
    }

    // Measured metrics that differ from those of the extent (the first paint of a view whose
    // font was unknown at its update) correct the extent.
    if (!pDC->IsPrinting() &&
        (m_tm.tmHeight != m_nExtentLineHeight || m_tm.tmAveCharWidth != m_nExtentCharWidth))
        RecalcExtent();

    CRect rcVisible;
    pDC->GetClipBox(&rcVisible);
    pDC->SetTextColor(m_clrText);
    pDC->SetTextEncoding(GetShownEncoding());
    const int nTop = GetScrollPosition().y / nPitch;
    POSITION pos = FindLine(list, nTop);
    long long y = kTopMargin + static_cast<long long>(nTop) * nPitch;
    for (int nDrawn = 0; pos != nullptr && nDrawn < nMaxLines; ++nDrawn, y += nPitch) {
        const CString& line = list.GetNext(pos);
        const bool bQuoted = line.GetLength() > 0 && line[0] == '>';
        const COLORREF clrLine = bQuoted ? m_clrQuote : m_clrText;
        if (bQuoted) pDC->SetTextColor(m_clrQuote);
        const int nLength = DrawnLength(line);
        CSelectedPart part;
        const bool bSelected = !pDC->IsPrinting() && SelectionInLine(nTop + nDrawn, nLength, &part.nFrom,
                                                                     &part.nTo, &part.bLineEnd);
        if (nLength > kLongLine) {
            DrawLongLine(pDC, line, nLength, ClampToInt(y), rcVisible, bSelected ? &part : nullptr);
        } else {
            pDC->TextOut(kLeftMargin, ClampToInt(y), line.GetString(), nLength);
            if (bSelected) DrawSelectedPart(pDC, line, part, 0, nLength, 0, ClampToInt(y));
        }
        if (bQuoted) pDC->SetTextColor(m_clrText);
        if (m_bCaret && !pDC->IsPrinting() && CaretLine() == nTop + nDrawn) {
            const long long x = kLeftMargin + OffsetToX(pDC, line, CaretOffset());
            pDC->FillSolidRect(ClampToInt(x), ClampToInt(y), 1, nLineHeight, clrLine);
        }
    }
}

int CVuxView::CaretLine() const {
    // The place after the last line end is shown at the end of the last line.
    return m_caret.nLine < m_nLineCount ? m_caret.nLine : m_nLineCount - 1;
}

int CVuxView::CaretOffset() {
    if (m_caret.nLine < m_nLineCount) return m_caret.nOffset;
    const CString* pLine = LineAt(m_nLineCount - 1);
    return pLine ? DrawnLength(*pLine) : 0;
}

void CVuxView::DrawSelectedPart(CDC* pDC, const CString& line, const CSelectedPart& part, int nPieceFrom,
                                int nPieceTo, long long xPiece, int y) {
    // The part of the selection that lies in this piece of the line, on the desktop's highlight.
    const int nFrom = std::max(part.nFrom, nPieceFrom);
    const int nTo = std::min(part.nTo, nPieceTo);
    const bool bLineEnd = part.bLineEnd && nPieceTo == DrawnLength(line);
    if (nFrom > nTo || (nFrom == nTo && !bLineEnd)) return;
    const char* pPiece = line.GetString() + nPieceFrom;
    const long long x1 = kLeftMargin + xPiece + pDC->GetTextExtent(pPiece, nFrom - nPieceFrom).cx;
    const long long x2 = x1 + pDC->GetTextExtent(line.GetString() + nFrom, nTo - nFrom).cx;
    const COLORREF clrHighlight = GetSysColor(COLOR_HIGHLIGHT);
    // A selected line end shows as a cell of the average width after the text.
    const long long nWidth = x2 - x1 + (bLineEnd ? std::max<LONG>(m_tm.tmAveCharWidth, 1) : 0);
    pDC->FillSolidRect(ClampToInt(x1), y, ClampToInt(nWidth), LinePitch(std::max<int>(m_tm.tmHeight, 1)),
                       clrHighlight);
    if (nTo > nFrom) {
        const COLORREF clrBk = pDC->SetBkColor(clrHighlight);
        const COLORREF clrText = pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        pDC->TextOut(ClampToInt(x1), y, line.GetString() + nFrom, nTo - nFrom);
        pDC->SetBkColor(clrBk);
        pDC->SetTextColor(clrText);
    }
}

CVuxView::CLinePieces& CVuxView::PiecesOf(const CString& line, int nLength) {
    const char* pLine = line.GetString();
    auto it = std::find_if(m_longLines.begin(), m_longLines.end(), [&](const CLinePieces& pieces) {
        return pieces.pLine == pLine && pieces.nLength == nLength;
    });
    if (it != m_longLines.end()) return *it;
    if (m_longLines.size() >= 64)
        m_longLines.clear(); // a bound on what is kept; anything dropped is measured again
    m_longLines.push_back({pLine, nLength, {{0, 0}}});
    return m_longLines.back();
}

void CVuxView::MeasurePieces(CDC* pDC, CLinePieces& pieces, long long xRight, int nOffset) {
    std::vector<std::pair<int, long long>>& starts = pieces.starts;
    const std::string_view text(pieces.pLine, static_cast<size_t>(pieces.nLength));
    const TextEncoding encoding = GetShownEncoding();
    while (starts.back().first < pieces.nLength &&
           (starts.back().second <= xRight || starts.back().first <= nOffset)) {
        const int nFrom = starts.back().first;
        const size_t nLimit = static_cast<size_t>(std::min(pieces.nLength, nFrom + kLinePiece));
        size_t nTo = static_cast<size_t>(nFrom);
        while (nTo < nLimit)
            nTo = NextCharBoundary(encoding, text, nTo);
        const CSize size = pDC->GetTextExtent(pieces.pLine + nFrom, static_cast<int>(nTo) - nFrom);
        starts.emplace_back(static_cast<int>(nTo), starts.back().second + size.cx);
    }
}

void CVuxView::DrawLongLine(CDC* pDC, const CString& line, int nLength, int y, const CRect& rcVisible,
                            const CSelectedPart* pSelected) {
    CLinePieces& pieces = PiecesOf(line, nLength);
    // Measure on as far as the right edge of the visible area.
    MeasurePieces(pDC, pieces, static_cast<long long>(rcVisible.right) - kLeftMargin, -1);
    const std::vector<std::pair<int, long long>>& starts = pieces.starts;

    // The first piece that reaches into the visible area, then every piece up to its right edge.
    auto piece = std::upper_bound(
        starts.begin(), starts.end(), static_cast<long long>(rcVisible.left) - kLeftMargin,
        [](long long x, const std::pair<int, long long>& start) { return x < start.second; });
    if (piece != starts.begin()) --piece;
    const char* pLine = line.GetString();
    for (; piece + 1 != starts.end() && kLeftMargin + piece->second <= rcVisible.right; ++piece) {
        const int nFrom = piece->first;
        const int nTo = (piece + 1)->first;
        pDC->TextOut(ClampToInt(kLeftMargin + piece->second), y, pLine + nFrom, nTo - nFrom);
        if (pSelected) DrawSelectedPart(pDC, line, *pSelected, nFrom, nTo, piece->second, y);
    }
}

long long CVuxView::OffsetToX(CDC* pDC, const CString& line, int nOffset) {
    const int nLength = DrawnLength(line);
    nOffset = std::clamp(nOffset, 0, nLength);
    if (nLength <= kLongLine) return pDC->GetTextExtent(line.GetString(), nOffset).cx;
    CLinePieces& pieces = PiecesOf(line, nLength);
    MeasurePieces(pDC, pieces, -1, nOffset);
    auto piece =
        std::upper_bound(pieces.starts.begin(), pieces.starts.end(), nOffset,
                         [](int n, const std::pair<int, long long>& start) { return n < start.first; });
    --piece; // the piece that starts at or before the offset
    return piece->second + pDC->GetTextExtent(line.GetString() + piece->first, nOffset - piece->first).cx;
}

int CVuxView::XToOffset(CDC* pDC, const CString& line, long long x) {
    const int nLength = DrawnLength(line);
    if (x <= 0 || nLength == 0) return 0;
    // The span to search: the whole of a short line, the piece under x of a long one.
    int nFrom = 0, nTo = nLength;
    long long xFrom = 0;
    if (nLength > kLongLine) {
        CLinePieces& pieces = PiecesOf(line, nLength);
        MeasurePieces(pDC, pieces, x, -1);
        auto piece = std::upper_bound(
            pieces.starts.begin(), pieces.starts.end(), x,
            [](long long xAt, const std::pair<int, long long>& start) { return xAt < start.second; });
        if (piece == pieces.starts.end()) return pieces.starts.back().first; // beyond the text
        --piece;
        nFrom = piece->first;
        nTo = (piece + 1)->first;
        xFrom = piece->second;
    }
    // The boundaries of the span, then the last one whose x is not beyond x.
    const std::string_view text(line.GetString(), static_cast<size_t>(nLength));
    std::vector<int> boundaries;
    for (size_t n = static_cast<size_t>(nFrom); n < static_cast<size_t>(nTo);
         n = NextCharBoundary(GetShownEncoding(), text, n))
        boundaries.push_back(static_cast<int>(n));
    boundaries.push_back(nTo);
    auto xOf = [&](int n) { return xFrom + pDC->GetTextExtent(line.GetString() + nFrom, n - nFrom).cx; };
    size_t lo = 0, hi = boundaries.size() - 1; // xOf(boundaries[lo]) <= x
    if (xOf(boundaries[hi]) <= x) return boundaries[hi];
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (xOf(boundaries[mid]) <= x ? lo : hi) = mid;
    }
    // The nearer of the two boundaries around x.
    return x - xOf(boundaries[lo]) <= xOf(boundaries[hi]) - x ? boundaries[lo] : boundaries[hi];
}

BOOL CVuxView::OnEraseBkgnd(CDC* pDC) {
    // Read here too: the erase runs before the draw, and a colour changed since the last paint
    // would otherwise show only in the text cells.
    m_clrBack = VuxProfile::LoadColor(VuxProfile::BkgCol, m_colorSetting);
    CRect rcClient;
    GetClientRect(&rcClient);
    CBrush brush(m_clrBack);
    pDC->FillRect(&rcClient, &brush);
    return TRUE;
}

BOOL CVuxView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CVuxView::OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}

void CVuxView::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
