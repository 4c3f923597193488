// Copy and cut: the selection, or without one the shown list, its lines' bytes one after another,
// goes to the clipboard; cut then empties the document, and is greyed while a selection exists
// (cutting part of one of the two lists that stand side by side would mean nothing).
#include "VuxView.h"

#include "Clipboard.h"
#include "PumpMessage.h"

#include <cstring>

namespace {

const char kNoWorkingMemory[] = "作業用領域が確保できません(;_;)";

} // namespace

BOOL CVuxView::CopyText(CTextPos start, CTextPos end) {
    CClipboardScope clipboard;
    if (!clipboard.Open(this)) {
        MessageBox(kCannotOpenClipboard);
        return FALSE;
    }

    // The text is built whole before the clipboard changes, so a failure leaves it as it was. The
    // block has two zero bytes after the text; a text too long for the clipboard is refused like
    // memory that cannot be had. Each line gives the bytes between start and end.
    const CExStringList& list = GetShownList();
    const POSITION posStart = FindLine(list, start.nLine);
    auto forEachPart = [&](auto&& part) {
        POSITION pos = posStart;
        for (int nLine = start.nLine; pos != nullptr && nLine <= end.nLine; ++nLine) {
            const CString& line = list.GetNext(pos);
            const size_t nFrom = nLine == start.nLine ? static_cast<size_t>(start.nOffset) : 0;
            const size_t nTo = nLine == end.nLine ? static_cast<size_t>(end.nOffset) : line.Size();
            if (nTo > nFrom) part(line.GetString() + nFrom, nTo - nFrom);
        }
    };
    int64_t nTotal = 0;
    forEachPart([&nTotal](const char*, size_t n) { nTotal += static_cast<int64_t>(n); });
    CClipboardBlock block;
    if (!AllocClipboardBlock(block, nTotal + 2)) {
        clipboard.Close();
        MessageBox(kNoWorkingMemory);
        return FALSE;
    }
    BOOL bSet;
    {
        // Windows keep painting during a long copy; meanwhile nothing may change or close the
        // document whose list is being walked.
        CListWalkGuard guard(GetDocument());
        char* p = block.WritableData();
        forEachPart([&p](const char* pBytes, size_t n) {
            PumpOneMessage();
            std::memcpy(p, pBytes, n);
            p += n;
        });
        bSet = SetClipboardText(std::move(block), GetShownEncoding());
    }
    clipboard.Close();
    if (!bSet) MessageBox(kNoWorkingMemory);
    return bSet;
}

void CVuxView::OnEditCopy() {
    CTextPos start{}, end = EndOfList();
    if (HasSelection()) GetSelection(&start, &end);
    CopyText(start, end);
}

// A cut that could not copy keeps the document. An emptied document counts as unchanged.
void CVuxView::OnEditCut() {
    if (HasSelection() || !CopyText({}, EndOfList())) return;
    CVuxDoc* pDoc = GetDocument();
    pDoc->EmptyLists();
    pDoc->SetModifiedFlag(FALSE);
    pDoc->UpdateAllViews(nullptr);
}

void CVuxView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetShownList().GetCount() != 0);
}
void CVuxView::OnUpdateEditCut(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetShownList().GetCount() != 0 && !HasSelection());
}
