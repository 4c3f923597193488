// The decoding explorer: the original list's likely decodings, ranked, shown side by side in a
// dialog, and the one the user picks applied to the whole list. The automatic paste applies the
// best one itself (VuxViewPaste.cpp) unless the ranking is undecided.
#include "VuxView.h"

#include "ChainConversion.h"
#include "ChainSteps.h"
#include "DecodeCandidatesDlg.h"
#include "DecodeRanker.h"
#include "ListRanking.h"
#include "PumpMessage.h"
#include "VuxCommands.h"

#include <algorithm>

namespace {

constexpr size_t kExplorerSample = 4096;
const char kDoesNotApply[] = "この候補はデータ全体には当てはまりません(;_;)";

} // namespace

void CVuxView::MakeChainList(const CDecodeChain& chain, const CChainText& text, CNewList& made) {
    CExStringBatch lines;
    lines.AddLines(text.bytes);
    made.AddTail(lines);
    made.encoding = text.bUtf8 ? TextEncoding::Utf8 : TextEncoding::Cp932;
    made.steps = ChainStepIds(chain);
}

BOOL CVuxView::ApplyChainToConverted(const CDecodeChain& chain) {
    CVuxDoc* pDoc = GetDocument();
    CNewList made;
    bool bApplies = true;
    const char* pszFailure = nullptr;
    {
        // The window keeps painting while the blocks convert; nothing may change the lists meanwhile.
        CListWalkGuard guard(pDoc);
        pszFailure = BuildAside([&] {
            const CExStringList& original = pDoc->m_list[kOriginalList];
            std::string text;
            text.reserve(pDoc->GetListBytes(kOriginalList));
            for (POSITION pos = original.GetHeadPosition(); pos;)
                text.append(original.GetNext(pos).View());
            const std::optional<CChainText> converted =
                ConvertWithChain(chain, text, [] { PumpOneMessage(); });
            bApplies = converted.has_value();
            if (converted) MakeChainList(chain, *converted, made);
        });
    }
    if (pszFailure || !bApplies) {
        MessageBox(pszFailure ? pszFailure : kDoesNotApply);
        return FALSE;
    }
    GetDocument()->PutList(1, made);
    return TRUE;
}

CVuxView::CExplorer::CExplorer() : pRanking(std::make_unique<CListRanking>(kExplorerSample)) {}
CVuxView::CExplorer::~CExplorer() = default;

void CVuxView::ExplorerListsChanged() noexcept {
    m_explorer.pRanking->Forget();
    SetTimer(kExplorerTimer, 0);
}

void CVuxView::PrepareExplorer() noexcept {
    CVuxDoc* pDoc = GetDocument();
    // Nothing to rank yet; or a loop walks the lists, and its command updates the views when done.
    if (!pDoc || pDoc->m_list[kOriginalList].IsEmpty() || pDoc->IsBeingWalked()) return;
    try {
        CListRanking& ranking = *m_explorer.pRanking;
        ranking.Prepare(pDoc->m_list[kOriginalList]);
        CDecodeCandidatesDlg& dialog = CandidatesDialog();
        // Back when the worker is done: the dialog is then filled and drawn, hidden, so that the
        // command only shows it.
        if (ranking.IsUnderWay()) {
            SetTimer(kExplorerTimer, kExplorerPollMs);
            return;
        }
        dialog.SetCandidates(ranking.Get(pDoc->m_list[kOriginalList]), pDoc->GetListBytes(kOriginalList),
                             CViewLook{&m_font, m_clrText, m_clrQuote, m_clrBack});
        dialog.DrawAhead();
    } catch (...) {
        // Made when the command runs instead.
    }
}

CDecodeCandidatesDlg& CVuxView::CandidatesDialog() {
    if (!m_explorer.pDialog) {
        auto pDialog = std::make_unique<CDecodeCandidatesDlg>(this);
        pDialog->BuildAhead();
        m_explorer.pDialog = std::move(pDialog);
    }
    return *m_explorer.pDialog;
}

void CVuxView::OnDecodeCandidates() {
    CVuxDoc* pDoc = GetDocument();
    // Only the list's start is ranked, and a short one: the dialog opens at once on a list of any
    // size (ranking costs about a microsecond a byte; on the held-out cases the ranker named every
    // snippet of 256 bytes and more right). It was usually ranked ahead, while the program was idle.
    const std::shared_ptr<const CDecodeRanking> pRanking =
        m_explorer.pRanking->Get(pDoc->m_list[kOriginalList]);
    const CDecodeRanking& ranking = *pRanking;
    if (ranking.candidates.empty()) return;

    CDecodeCandidatesDlg& dialog = CandidatesDialog();
    dialog.SetCandidates(pRanking, pDoc->GetListBytes(kOriginalList),
                         CViewLook{&m_font, m_clrText, m_clrQuote, m_clrBack});
    if (dialog.DoModal() != IDOK) return;
    if (!ApplyChainToConverted(ranking.candidates[static_cast<size_t>(dialog.m_nChosen)].chain)) return;
    m_nDisplay = 1;
    pDoc->SetModifiedFlag();
    pDoc->UpdateAllViews(nullptr);
}

void CVuxView::OnUpdateDecodeCandidates(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[kOriginalList].GetCount() != 0);
}
