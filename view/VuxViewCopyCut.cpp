// Copy and cut: the shown list, its lines' bytes one after another, goes to the clipboard; cut then
// empties the document.
#include "VuxView.h"

#include "Clipboard.h"
#include "PumpMessage.h"

#include <cstring>

namespace {

const char kNoWorkingMemory[] = "作業用領域が確保できません(;_;)";

} // namespace

BOOL CVuxView::CopyShownList() {
    CClipboardScope clipboard;
    if (!clipboard.Open(this)) {
        MessageBox(kCannotOpenClipboard);
        return FALSE;
    }

    // The text is built whole before the clipboard changes, so a failure leaves it as it was. The
    // block has two zero bytes after the text; a list too long for the clipboard (its total
    // length clamped to the int range) is refused like memory that cannot be had.
    const CExStringList& list = GetShownList();
    const int64_t nTotal = list.GetTotalLength();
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
        char* p = block.Data();
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CString& line = list.GetNext(pos);
            PumpOneMessage();
            std::memcpy(p, line.GetString(), line.Size());
            p += line.Size();
        }
        bSet = SetClipboardText(std::move(block), GetShownEncoding());
    }
    clipboard.Close();
    if (!bSet) MessageBox(kNoWorkingMemory);
    return bSet;
}

void CVuxView::OnEditCopy() {
    CopyShownList();
}

// A cut that could not copy keeps the document. An emptied document counts as unchanged.
void CVuxView::OnEditCut() {
    if (!CopyShownList()) return;
    CVuxDoc* pDoc = GetDocument();
    pDoc->m_list[kOriginalList].RemoveAll();
    pDoc->m_list[kConvertedList].RemoveAll();
    pDoc->m_encoding[0] = pDoc->m_encoding[1] = TextEncoding::Cp932;
    pDoc->SetModifiedFlag(FALSE);
    pDoc->UpdateAllViews(nullptr);
}

void CVuxView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetShownList().GetCount() != 0);
}
void CVuxView::OnUpdateEditCut(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetShownList().GetCount() != 0);
}
