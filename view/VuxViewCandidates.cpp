// The decoding explorer: the original list's likely decodings, ranked, shown side by side in a
// dialog, and the one the user picks applied to the whole list. The automatic paste applies the
// best one itself (VuxViewPaste.cpp) unless the ranking is undecided.
#include "VuxView.h"

#include "ChainConversion.h"
#include "ChainSteps.h"
#include "DecodeCandidatesDlg.h"
#include "DecodeRanker.h"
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
    made.lines.AddTail(lines);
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
            text.reserve(static_cast<size_t>(std::max(original.GetTotalLength(), 0)));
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
    PutList(1, made);
    return TRUE;
}

void CVuxView::OnDecodeCandidates() {
    CVuxDoc* pDoc = GetDocument();
    const CExStringList& original = pDoc->m_list[kOriginalList];
    // Only the sample is gathered, and a short one: the dialog opens at once on a list of any size
    // (ranking costs about a microsecond a byte; on the held-out cases the ranker named every
    // snippet of 256 bytes and more right).
    RankOptions options;
    options.nSampleLimit = kExplorerSample;
    std::string sample;
    for (POSITION pos = original.GetHeadPosition(); pos && sample.size() <= options.nSampleLimit;)
        sample.append(original.GetNext(pos).View());
    const auto nTotal = static_cast<size_t>(std::max(original.GetTotalLength(), 0));
    const CDecodeRanking ranking = RankDecodings(sample, options);
    if (ranking.candidates.empty()) return;

    CViewLook look{&m_font, m_clrText, m_clrQuote, m_clrBack};
    CDecodeCandidatesDlg dialog(ranking, nTotal, look, this);
    if (dialog.DoModal() != IDOK) return;
    if (!ApplyChainToConverted(ranking.candidates[static_cast<size_t>(dialog.m_nChosen)].chain)) return;
    m_nDisplay = 1;
    pDoc->SetModifiedFlag();
    pDoc->UpdateAllViews(nullptr);
}

void CVuxView::OnUpdateDecodeCandidates(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[kOriginalList].GetCount() != 0);
}
