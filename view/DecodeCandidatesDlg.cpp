/*
 * Shows ranked decoding candidates in an owner-drawn list: each row is a wrapped title above the
 * first three lines of that candidate's text, with a larger preview of the selected candidate
 * beside the list. SetCandidates builds titles and preview lines from a ranking, and keeps what it
 * built when the same ranking and total come again. OnInitDialog re-lays out the rows and refills
 * the list only when the ranking, the view's font or the list's row count changed; LayOutRows
 * wraps each title with WrapTitle and sets the row heights that OnMeasureItem reports. OnDrawItem
 * paints the rows and the preview from these stored lines, and OnOK records the chosen row in
 * m_nChosen.
 */
#include "DecodeCandidatesDlg.h"

#include "ChainSteps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kItemLines = 3;      // lines of each candidate shown in the list
constexpr size_t kPreviewLines = 200; // lines kept for the larger preview
constexpr int kMargin = 4;
constexpr COLORREF kSelectedBack = RGB(0, 0, 128);
constexpr COLORREF kSelectedText = RGB(255, 255, 255);
constexpr COLORREF kTitleBack = RGB(224, 224, 224);
// The list's position and width, shared by Template and LayOutRows; LayOutRows converts them to
// pixels to find the room a title has.
constexpr int kListLeft = 5; // the candidates' list, in dialog units
constexpr int kListWidth = 170;

// The first lines of text, without their line ends.
std::vector<std::string> FirstLines(std::string_view text, size_t nMax) {
    std::vector<std::string> lines;
    // Splits at each '\n' and drops a '\r' just before it, so "a\r\n\nb" gives "a", "", "b". A
    // final line end adds no empty line, and empty text gives no lines.
    while (!text.empty() && lines.size() < nMax) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// Bytes of the UTF-8 character that starts with lead (1 for a byte that starts none).
size_t Utf8Length(unsigned char lead) {
    // Continuation bytes 0x80-0xBF also give 1, so cutting a title always advances; the caller
    // clamps the length to what remains of the part.
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The parts of a title, each with the separator after it ("  " or " → ").
std::vector<std::string_view> TitleParts(std::string_view title) {
    // A run of two or more spaces stays whole with the part before it, so "1  QP → JIS  0.123"
    // gives "1  ", "QP → ", "JIS  " and "0.123". Whichever separator comes first ends the part;
    // when none is left, the rest is one part.
    std::vector<std::string_view> parts;
    while (!title.empty()) {
        const size_t nSpaces = title.find("  ");
        const size_t nArrow = title.find(" → ");
        size_t nEnd = title.size();
        if (nSpaces != std::string_view::npos && (nArrow == std::string_view::npos || nSpaces < nArrow))
            nEnd = title.find_first_not_of(' ', nSpaces);
        else if (nArrow != std::string_view::npos)
            nEnd = nArrow + std::string_view(" → ").size();
        nEnd = std::min(nEnd, title.size());
        parts.push_back(title.substr(0, nEnd));
        title.remove_prefix(nEnd);
    }
    return parts;
}

std::string SizeInWords(size_t nBytes) {
    char text[32];
    // From one MiB up, MB with one decimal; below that, kilobytes rounded up, so 1500 bytes is "2
    // KB" and 0 is "0 KB".
    if (nBytes >= (1u << 20))
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(nBytes) / (1 << 20));
    else
        std::snprintf(text, sizeof text, "%zu KB", (nBytes + 1023) / 1024);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CDecodeCandidatesDlg, CDialog)
ON_LBN_SELCHANGE(IDC_CANDIDATES, OnSelChangeCandidates)
END_MESSAGE_MAP()

CDecodeCandidatesDlg::CDecodeCandidatesDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    // A candidate's rows cost several lines of text to draw: they are drawn once for each look.
    KeepOwnerDrawn(ODS_SELECTED);
}

void CDecodeCandidatesDlg::SetCandidates(std::shared_ptr<const CDecodeRanking> pRanking, size_t nTotal,
                                         const CViewLook& look) {
    // The look is taken even when the rows are kept, because OnInitDialog compares its font and
    // colours with those last drawn.
    m_look = look;
    // The same ranking object with the same total means the titles, lines and laid-out rows still
    // hold.
    if (pRanking == m_pRanking && nTotal == m_nTotal) return;
    m_pRanking = std::move(pRanking);
    m_nTotal = nTotal;
    // Makes OnInitDialog lay out the rows and refill the list again.
    m_bRowsMade = false;
    m_titles.clear();
    m_lines.clear();
    if (!m_pRanking) return;
    const CDecodeRanking& ranking = *m_pRanking;
    for (size_t i = 0; i < ranking.candidates.size(); ++i) {
        const CDecodeCandidate& candidate = ranking.candidates[i];
        char score[16];
        std::snprintf(score, sizeof score, "%.3f", candidate.score);
        std::string title =
            std::to_string(i + 1) + "  " + StepWords(ChainStepIds(candidate.chain)) + "  " + score;
        // When the ranking is undecided, only the top two candidates are marked.
        if (ranking.bUndecided && i < 2) title += "  (判定不能)";
        m_titles.push_back(std::move(title));
        m_lines.push_back(FirstLines(candidate.text, kPreviewLines));
    }
}

std::vector<std::string>
CDecodeCandidatesDlg::WrapTitle(std::string_view title, int nWidth,
                                const std::function<int(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::string line;
    int nLine = 0;
    const auto add = [&](std::string_view piece, int nPiece) {
        // A piece starts a new line only when the current line already holds something. A single
        // character wider than nWidth therefore gets a line of its own instead of being pushed on
        // forever. A part's trailing separator counts toward its width.
        if (!line.empty() && nLine + nPiece > nWidth) {
            lines.push_back(std::move(line));
            line.clear();
            nLine = 0;
        }
        line += piece;
        nLine += nPiece;
    };
    for (std::string_view part : TitleParts(title)) {
        const int nPart = measure(part);
        if (nPart <= nWidth) {
            add(part, nPart);
            continue;
        }
        // Wider than a whole line: cut between its characters.
        for (size_t i = 0; i < part.size();) {
            const size_t n = std::min(Utf8Length(static_cast<unsigned char>(part[i])), part.size() - i);
            const std::string_view ch = part.substr(i, n);
            add(ch, measure(ch));
            i += n;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

CDecodeCandidatesDlg::~CDecodeCandidatesDlg() = default;

CDialogTemplateDef CDecodeCandidatesDlg::Template() {
    return {IDD,
            "デコード候補",
            "System",
            10,
            0,
            0,
            360,
            232,
            {
                {CtlKind::StaticLeft, IDC_DECODE_NOTE, "", 5, 5, 350, 18},
                {CtlKind::OwnerDrawList, IDC_CANDIDATES, "", kListLeft, 25, kListWidth, 180, WS_TABSTOP},
                {CtlKind::OwnerDraw, IDC_DECODE_PREVIEW, "", 180, 25, 175, 180},
                {CtlKind::DefPushButton, IDOK, "適用", 245, 212, 50, 14, WS_TABSTOP},
                {CtlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 305, 212, 50, 14, WS_TABSTOP},
            }};
}

std::string CDecodeCandidatesDlg::NoteOf(const CDecodeRanking& ranking, size_t nTotal) {
    std::string note = "候補を選んで Enter で変換済みデータにします。";
    // The sample sentence appears only when the ranking was made from fewer bytes than the whole
    // data.
    if (ranking.nSample < nTotal)
        note += "先頭 " + SizeInWords(ranking.nSample) + " (全体 " + SizeInWords(nTotal) +
                ") で順位を付けました。";
    if (ranking.bUndecided)
        note += "\n判定できません: 上の二つの候補が同じくらい確からしいので、見比べて選んでください。";
    return note;
}

void CDecodeCandidatesDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CANDIDATES, m_list);
}

BOOL CDecodeCandidatesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without a ranking, the note and the list are left as they are.
    if (!m_pRanking) return TRUE;
    // The rows are made again only for another ranking or another font of the view.
    LOGFONT font{};
    // Without a view font the LOGFONT stays zeroed, and that zeroed value is what gets compared
    // and stored.
    if (m_look.pFont) m_look.pFont->GetLogFont(&font);
    // The count test also refills the list when it does not hold exactly one row for each title,
    // even when the ranking and font are unchanged.
    if (!m_bRowsMade || std::memcmp(&font, &m_rowsFont, sizeof font) != 0 ||
        static_cast<size_t>(m_list.GetCount()) != m_titles.size()) {
        SetDlgItemText(IDC_DECODE_NOTE, NoteOf(*m_pRanking, m_nTotal).c_str());
        LayOutRows();
        m_list.ResetContent();
        for (const std::string& title : m_titles)
            m_list.AddString(title.c_str());
        m_rowsFont = font;
        m_bRowsMade = true;
        // The kept row pictures belong to the old rows and must be dropped.
        ForgetOwnerDrawn();
    }
    // The pictures kept of the rows and the preview show the colours they were drawn in.
    const COLORREF colours[] = {m_look.clrText, m_look.clrQuote, m_look.clrBack};
    if (std::memcmp(colours, m_drawnColours, sizeof colours) != 0) {
        std::memcpy(m_drawnColours, colours, sizeof colours);
        ForgetOwnerDrawn();
    }
    // Selects the first candidate, or nothing when there are none; with nothing selected, OnOK
    // keeps the dialog open.
    m_list.SetCurSel(m_titles.empty() ? -1 : 0);
    return TRUE; // the list, the first tab stop, has the focus
}

void CDecodeCandidatesDlg::LayOutRows() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(GetDialogCFont());
    dc.SetTextEncoding(TextEncoding::Utf8);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // Titles are measured and drawn in the dialog's font, so their line pitch comes from that font
    // and not from the view's.
    m_nTitlePitch = static_cast<int>(tm.tmHeight);
    // The list's width less its frame and a scroll bar, and the margins on either side.
    CRect rcList(kListLeft, 0, kListLeft + kListWidth, 0);
    MapDialogRect(&rcList);
    // For example, a list 300 pixels wide, with 2-pixel edges and a 17-pixel scroll bar, leaves
    // 300 - 4 - 17 - 12 = 267 pixels for a title line.
    const int nWidth =
        rcList.Width() - 2 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL) - 3 * kMargin;
    // Widths are cached by text in m_partWidths across layouts and measured in the dialog font.
    // Titles repeat many pieces, such as the step parts and single characters.
    const auto measure = [&](std::string_view part) {
        auto it = m_partWidths.find(part);
        if (it == m_partWidths.end())
            it = m_partWidths
                     .emplace(
                         std::string(part),
                         static_cast<int>(dc.GetTextExtent(part.data(), static_cast<int>(part.size())).cx))
                     .first;
        return it->second;
    };
    const int nLines = static_cast<int>(kItemLines) * ViewLineHeight(&dc);
    m_titleLines.clear();
    m_rowHeights.clear();
    for (const std::string& title : m_titles) {
        m_titleLines.push_back(WrapTitle(title, nWidth, measure));
        const int nTitle = static_cast<int>(m_titleLines.back().size()) * m_nTitlePitch + kMargin;
        // A row's height is the title band (lines × pitch + kMargin), then three view lines, then
        // a kMargin gap. With a pitch of 13, two title lines and a view line of 18: 2×13+4 + 3×18
        // + 4 = 88. OnDrawItem splits the rectangle the same way.
        m_rowHeights.push_back(static_cast<UINT>(nTitle + nLines + kMargin));
    }
}

void CDecodeCandidatesDlg::OnOK() {
    m_nChosen = m_list.GetCurSel();
    if (m_nChosen < 0) return; // nothing to apply: the dialog stays
    CDialog::OnOK();
}

void CDecodeCandidatesDlg::OnSelChangeCandidates() {
    // Only the preview depends on the selection, so dropping its kept picture makes it redraw for
    // the new row.
    ForgetOwnerDrawn(IDC_DECODE_PREVIEW);
}

int CDecodeCandidatesDlg::ViewLineHeight(CDC* pDC) const {
    // Selects the view's font only to read its metrics and puts the old font back, so the caller's
    // font is kept.
    CFont* pOld = pDC->SelectObject(m_look.pFont);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(pOld);
    return static_cast<int>(tm.tmHeight) + 2; // the view's line pitch
}

void CDecodeCandidatesDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // Other controls, and rows without a computed height, get the base class's measure.
    if (nIDCtl != IDC_CANDIDATES || lpMeasureItemStruct->itemID < 0 ||
        static_cast<size_t>(lpMeasureItemStruct->itemID) >= m_rowHeights.size())
        return CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
    lpMeasureItemStruct->itemHeight = m_rowHeights[static_cast<size_t>(lpMeasureItemStruct->itemID)];
}

void CDecodeCandidatesDlg::DrawLines(CDC* pDC, const std::vector<std::string>& lines, size_t nMax,
                                     const CRect& rc, int y) const {
    CFont* pOld = pDC->SelectObject(m_look.pFont);
    const TextEncoding oldEncoding = pDC->SetTextEncoding(TextEncoding::Utf8);
    pDC->SetBkMode(TRANSPARENT);
    const int nPitch = ViewLineHeight(pDC);
    // Stops after nMax lines or once a line would start below the rectangle. Each line starting
    // with '>' takes the quote colour.
    for (size_t i = 0; i < lines.size() && i < nMax && y < rc.bottom; ++i, y += nPitch) {
        pDC->SetTextColor(lines[i].starts_with('>') ? m_look.clrQuote : m_look.clrText);
        pDC->TextOut(rc.left + kMargin, y, lines[i]);
    }
    pDC->SetTextEncoding(oldEncoding);
    pDC->SelectObject(pOld);
}

void CDecodeCandidatesDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = lpDrawItemStruct->pDC;
    const CRect rc = lpDrawItemStruct->rcItem;
    if (nIDCtl == IDC_DECODE_PREVIEW) {
        // The preview is cleared first; with no valid selection it stays blank.
        pDC->FillSolidRect(&rc, m_look.clrBack);
        const int nSel = m_list.GetCurSel();
        if (nSel >= 0 && static_cast<size_t>(nSel) < m_lines.size())
            DrawLines(pDC, m_lines[static_cast<size_t>(nSel)], kPreviewLines, rc, rc.top + kMargin);
        return;
    }
    if (nIDCtl != IDC_CANDIDATES || lpDrawItemStruct->itemID < 0 ||
        static_cast<size_t>(lpDrawItemStruct->itemID) >= m_titles.size())
        return;
    const auto nItem = static_cast<size_t>(lpDrawItemStruct->itemID);
    // Titles can exist before LayOutRows has wrapped them; such a row is left unpainted.
    if (nItem >= m_titleLines.size()) return;
    const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const std::vector<std::string>& title = m_titleLines[nItem];
    const int nTitle = static_cast<int>(title.size()) * m_nTitlePitch + kMargin;
    // The title band has the height LayOutRows gave it, so the text area below gets exactly the
    // three view lines, less the bottom margin.
    const CRect rcTitle(rc.left, rc.top, rc.right, rc.top + nTitle);
    pDC->FillSolidRect(&rcTitle, bSelected ? kSelectedBack : kTitleBack);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextEncoding(TextEncoding::Utf8);
    pDC->SetTextColor(bSelected ? kSelectedText : RGB(0, 0, 0));
    CFont* pOld = pDC->SelectObject(GetDialogCFont()); // the font the title was broken with
    for (size_t i = 0; i < title.size(); ++i)
        pDC->TextOut(rc.left + kMargin, rc.top + kMargin / 2 + static_cast<int>(i) * m_nTitlePitch, title[i]);
    pDC->SelectObject(pOld);
    const CRect rcText(rc.left, rcTitle.bottom, rc.right, rc.bottom - kMargin);
    pDC->FillSolidRect(&rcText, m_look.clrBack);
    DrawLines(pDC, m_lines[nItem], kItemLines, rcText, rcText.top);
    // A frame in the selection's colour keeps the current candidate's lines together with its title.
    if (bSelected) {
        pDC->FillSolidRect(rc.left, rc.top, 2, rc.Height(), kSelectedBack);
        pDC->FillSolidRect(rc.right - 2, rc.top, 2, rc.Height(), kSelectedBack);
    }
    // A white strip kMargin high at the bottom of each row separates it from the next.
    pDC->FillSolidRect(rc.left, rc.bottom - kMargin, rc.Width(), kMargin, RGB(255, 255, 255));
}
