#include "DecodeCandidatesDlg.h"

#include "ChainSteps.h"

#include <cstdio>

namespace {

constexpr size_t kItemLines = 3;      // lines of each candidate shown in the list
constexpr size_t kPreviewLines = 200; // lines kept for the larger preview
constexpr int kMargin = 4;
constexpr COLORREF kSelectedBack = RGB(0, 0, 128);
constexpr COLORREF kSelectedText = RGB(255, 255, 255);
constexpr COLORREF kTitleBack = RGB(224, 224, 224);

// The first lines of text, without their line ends.
std::vector<std::string> FirstLines(std::string_view text, size_t nMax) {
    std::vector<std::string> lines;
    while (!text.empty() && lines.size() < nMax) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::string SizeInWords(size_t nBytes) {
    char text[32];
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

CDecodeCandidatesDlg::CDecodeCandidatesDlg(const CDecodeRanking& ranking, size_t nTotal,
                                           const CViewLook& look, CWnd* pParent)
    : CDialog(IDD, pParent), m_ranking(ranking), m_nTotal(nTotal), m_look(look) {
    for (size_t i = 0; i < ranking.candidates.size(); ++i) {
        const CDecodeCandidate& candidate = ranking.candidates[i];
        char score[16];
        std::snprintf(score, sizeof score, "%.3f", candidate.score);
        std::string title =
            std::to_string(i + 1) + "  " + StepWords(ChainStepIds(candidate.chain)) + "  " + score;
        if (ranking.bUndecided && i < 2) title += "  (判定不能)";
        m_titles.push_back(std::move(title));
        m_lines.push_back(FirstLines(candidate.text, kPreviewLines));
    }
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
                {CtlKind::OwnerDrawList, IDC_CANDIDATES, "", 5, 25, 170, 180, WS_TABSTOP},
                {CtlKind::OwnerDraw, IDC_DECODE_PREVIEW, "", 180, 25, 175, 180},
                {CtlKind::DefPushButton, IDOK, "適用", 245, 212, 50, 14, WS_TABSTOP},
                {CtlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 305, 212, 50, 14, WS_TABSTOP},
            }};
}

std::string CDecodeCandidatesDlg::NoteOf(const CDecodeRanking& ranking, size_t nTotal) {
    std::string note = "候補を選んで Enter で変換済みデータにします。";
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
    SetDlgItemText(IDC_DECODE_NOTE, NoteOf(m_ranking, m_nTotal).c_str());
    for (const std::string& title : m_titles)
        m_list.AddString(title.c_str());
    m_list.SetCurSel(m_titles.empty() ? -1 : 0);
    return TRUE; // the list, the first tab stop, has the focus
}

void CDecodeCandidatesDlg::OnOK() {
    m_nChosen = m_list.GetCurSel();
    if (m_nChosen < 0) return; // nothing to apply: the dialog stays
    CDialog::OnOK();
}

void CDecodeCandidatesDlg::OnSelChangeCandidates() {
    if (CWnd* pPreview = GetDlgItem(IDC_DECODE_PREVIEW)) pPreview->Invalidate();
}

int CDecodeCandidatesDlg::ViewLineHeight(CDC* pDC) const {
    CFont* pOld = pDC->SelectObject(m_look.pFont);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(pOld);
    return static_cast<int>(tm.tmHeight) + 2; // the view's line pitch
}

void CDecodeCandidatesDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (nIDCtl != IDC_CANDIDATES) return CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm); // the default font stands for the dialog's
    lpMeasureItemStruct->itemHeight =
        static_cast<UINT>(tm.tmHeight + 2 * kMargin + static_cast<int>(kItemLines) * ViewLineHeight(&dc));
}

void CDecodeCandidatesDlg::DrawLines(CDC* pDC, const std::vector<std::string>& lines, size_t nMax,
                                     const CRect& rc, int y) const {
    CFont* pOld = pDC->SelectObject(m_look.pFont);
    const TextEncoding oldEncoding = pDC->SetTextEncoding(TextEncoding::Utf8);
    pDC->SetBkMode(TRANSPARENT);
    const int nPitch = ViewLineHeight(pDC);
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
    const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int nTitle = static_cast<int>(tm.tmHeight) + kMargin;
    const CRect rcTitle(rc.left, rc.top, rc.right, rc.top + nTitle);
    pDC->FillSolidRect(&rcTitle, bSelected ? kSelectedBack : kTitleBack);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextEncoding(TextEncoding::Utf8);
    pDC->SetTextColor(bSelected ? kSelectedText : RGB(0, 0, 0));
    pDC->TextOut(rc.left + kMargin, rc.top + kMargin / 2, m_titles[nItem]);
    const CRect rcText(rc.left, rcTitle.bottom, rc.right, rc.bottom - kMargin);
    pDC->FillSolidRect(&rcText, m_look.clrBack);
    DrawLines(pDC, m_lines[nItem], kItemLines, rcText, rcText.top);
    // A frame in the selection's colour keeps the current candidate's lines together with its title.
    if (bSelected) {
        pDC->FillSolidRect(rc.left, rc.top, 2, rc.Height(), kSelectedBack);
        pDC->FillSolidRect(rc.right - 2, rc.top, 2, rc.Height(), kSelectedBack);
    }
    pDC->FillSolidRect(rc.left, rc.bottom - kMargin, rc.Width(), kMargin, RGB(255, 255, 255));
}
