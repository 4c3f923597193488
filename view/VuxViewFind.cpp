// Find: Ctrl+F opens a bar at the bottom of the window for the text to find; Enter or F3 selects
// the next match after the selection, Shift+F3 the one before it, going round the end of the
// list, and scrolls it into view; "見つかりません" shows in the bar when there is none. The text is
// encoded once for the shown list's encoding and looked for in the lines' bytes, so a long list is
// searched without decoding it, and the windows keep painting meanwhile.
#include "VuxView.h"

#include "Cp932.h"
#include "ListFinder.h"
#include "TextEncoder.h"
#include "VuxCommands.h"

namespace {

const char kNotFound[] = "見つかりません";

// A selection longer than this is not offered as the text to find.
constexpr size_t kLongestOffered = 256;

} // namespace

CVuxView::CFindState::CFindState() = default;
CVuxView::CFindState::~CFindState() = default;

BOOL CVuxView::ShowFindBar() {
    CDialogBar& bar = m_find.bar;
    if (!bar.IsWindow() && !bar.Create(GetParentFrame(), IDD_FINDBAR, CBRS_BOTTOM, IDD_FINDBAR)) return FALSE;
    // A selection within one line is most likely what the user wants to find.
    CTextPos start, end;
    GetSelection(&start, &end);
    if (HasSelection() && start.nLine == end.nLine) {
        const std::string bytes = GetText(start, end);
        const std::string text = GetShownEncoding() == TextEncoding::Cp932 ? Cp932ToUtf8(bytes) : bytes;
        if (text.size() <= kLongestOffered) bar.SetDlgItemText(IDC_FIND_TEXT, text.c_str());
    }
    bar.SetDlgItemText(IDC_FIND_STATUS, "");
    bar.ShowWindow(SW_SHOW);
    bar.GotoDlgCtrl(bar.GetDlgItem(IDC_FIND_TEXT));
    return TRUE;
}

void CVuxView::OnEditFind() {
    ShowFindBar();
}

void CVuxView::OnEditFindNext() {
    FindMatch(true);
}

void CVuxView::OnEditFindPrevious() {
    FindMatch(false);
}

void CVuxView::OnFindBarClose() {
    m_find.bar.ShowWindow(SW_HIDE);
    SetFocus();
}

void CVuxView::OnUpdateEditFind(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetShownList().GetCount() != 0);
}

const CTextPattern* CVuxView::FindPattern() {
    CDialogBar& bar = m_find.bar;
    const CString text = bar.IsWindow() ? bar.GetDlgItemText(IDC_FIND_TEXT) : CString();
    if (text.IsEmpty()) return nullptr;
    const bool bMatchCase = bar.IsDlgButtonChecked(IDC_FIND_MATCH_CASE) == 1;
    const TextEncoding encoding = GetShownEncoding();
    if (!m_find.pPattern || m_find.strText != text || m_find.bMatchCase != bMatchCase ||
        m_find.pPattern->Encoding() != encoding) {
        // Encoded once for the list's bytes. Text that code page 932 cannot hold is in no such
        // list: the empty pattern finds nothing.
        std::string bytes;
        if (encoding == TextEncoding::Utf8)
            bytes = text.View();
        else if (!EncodeUtf8(EncodeTarget::Cp932, text.View(), &bytes).bFits)
            bytes.clear();
        m_find.pPattern = std::make_unique<CTextPattern>(encoding, bytes, bMatchCase);
        m_find.strText = text;
        m_find.bMatchCase = bMatchCase;
    }
    return m_find.pPattern.get();
}

void CVuxView::FindMatch(bool bForward) {
    // A search lets events run: a second request meanwhile is not started.
    if (m_find.bSearching) return;
    const CTextPattern* pPattern = FindPattern();
    if (!pPattern) {
        ShowFindBar();
        return;
    }
    // Forwards from the end of the selection, backwards from its start; without a caret from the
    // first line shown.
    CTextPos from;
    if (m_bCaret) {
        CTextPos start, end;
        GetSelection(&start, &end);
        from = bForward ? end : start;
    } else {
        from = Normalized({(GetScrollPosition().y + LineStep().cy - 1) / LineStep().cy, 0});
    }
    const CExStringList& list = GetShownList();
    const POSITION pos = FindLine(list, from.nLine); // null after the last line
    CListMatch match;
    BOOL bFound;
    {
        CListWalkGuard guard(GetDocument());
        m_find.bSearching = TRUE;
        const CListFinder finder(list, *pPattern);
        try {
            bFound = bForward
                         ? finder.FindNext(pos, from.nLine, static_cast<size_t>(from.nOffset), &match)
                         : finder.FindPrevious(pos, from.nLine, static_cast<size_t>(from.nOffset), &match);
        } catch (...) {
            m_find.bSearching = FALSE;
            throw;
        }
        m_find.bSearching = FALSE;
    }
    CDialogBar& bar = m_find.bar;
    if (!bFound) {
        // The answer shows in the bar, which comes back if it was closed.
        if (!bar.IsWindowVisible()) ShowFindBar();
        bar.SetDlgItemText(IDC_FIND_STATUS, kNotFound);
        return;
    }
    bar.SetDlgItemText(IDC_FIND_STATUS, "");
    const int nOffset = static_cast<int>(match.nOffset);
    SetSelection({match.nLine, nOffset}, {match.nLine, nOffset + static_cast<int>(match.nLength)});
}
