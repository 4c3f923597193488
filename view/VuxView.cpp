// The view's state and drawing: construction, the initial update, the extents, the paint and the
// background.
#include "VuxView.h"

#include "ProfileKeys.h"
#include "byte_classes.h"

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

CVuxView::~CVuxView() = default;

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

void CVuxView::OnUpdate(CView* /*pSender*/, LPARAM /*lHint*/, CObject* /*pHint*/) {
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
    SetScrollSizes(MM_TEXT, CSize(m_nTotalWidth, m_nTotalHeight));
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
        if (bQuoted) pDC->SetTextColor(m_clrQuote);
        const int nLength = DrawnLength(line);
        if (nLength > kLongLine)
            DrawLongLine(pDC, line, nLength, ClampToInt(y), rcVisible);
        else
            pDC->TextOut(kLeftMargin, ClampToInt(y), line.GetString(), nLength);
        if (bQuoted) pDC->SetTextColor(m_clrText);
    }
}

void CVuxView::DrawLongLine(CDC* pDC, const CString& line, int nLength, int y, const CRect& rcVisible) {
    const char* pLine = line.GetString();
    auto it = std::find_if(m_longLines.begin(), m_longLines.end(), [&](const CLinePieces& pieces) {
        return pieces.pLine == pLine && pieces.nLength == nLength;
    });
    if (it == m_longLines.end()) {
        if (m_longLines.size() >= 64)
            m_longLines.clear(); // a bound on what is kept; anything dropped is measured again
        m_longLines.push_back({pLine, nLength, {{0, 0}}});
        it = m_longLines.end() - 1;
    }
    std::vector<std::pair<int, long long>>& starts = it->starts;

    // Measure on as far as the right edge of the visible area. Pieces end at character boundaries:
    // after a whole two-byte character in code page 932, before a byte that does not continue a
    // character in UTF-8.
    const auto* pBytes = reinterpret_cast<const unsigned char*>(pLine);
    const bool bUtf8 = pDC->GetTextEncoding() == TextEncoding::Utf8;
    while (starts.back().first < nLength && kLeftMargin + starts.back().second <= rcVisible.right) {
        const int nFrom = starts.back().first;
        const int nLimit = std::min(nLength, nFrom + kLinePiece);
        int nTo = nFrom;
        if (bUtf8) {
            nTo = nLimit;
            while (nTo < nLength && nTo - nLimit < 3 && (pBytes[nTo] & 0xC0) == 0x80)
                ++nTo;
        } else {
            while (nTo < nLimit)
                nTo += tolva::is_lead(pBytes[nTo]) ? 2 : 1;
        }
        nTo = std::min(nTo, nLength);
        const CSize size = pDC->GetTextExtent(pLine + nFrom, nTo - nFrom);
        starts.emplace_back(nTo, starts.back().second + size.cx);
    }

    // The first piece that reaches into the visible area, then every piece up to its right edge.
    auto piece = std::upper_bound(
        starts.begin(), starts.end(), static_cast<long long>(rcVisible.left) - kLeftMargin,
        [](long long x, const std::pair<int, long long>& start) { return x < start.second; });
    if (piece != starts.begin()) --piece;
    for (; piece + 1 != starts.end() && kLeftMargin + piece->second <= rcVisible.right; ++piece) {
        const int nFrom = piece->first;
        pDC->TextOut(ClampToInt(kLeftMargin + piece->second), y, pLine + nFrom, (piece + 1)->first - nFrom);
    }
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
