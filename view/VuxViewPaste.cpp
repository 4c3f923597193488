// Paste: the clipboard's text replaces the document. Every physical line goes into the original
// list as it came; the lines joined across soft line breaks are decoded (and converted from JIS
// when "bPaste" is on) into the converted list.
#include "VuxView.h"

#include "Clipboard.h"
#include "DecodeQP.h"
#include "ProfileKeys.h"

#include <cstring>

namespace {

const char kReplaceQuestion[] = "現在のデータが消えますがいいですね？";
const char kCannotOpenClipboard[] = "クリップボードが開けません(;_;)";

} // namespace

void CVuxView::OnEditPaste()
{
    CVuxDoc* pDoc = GetDocument();
    if (pDoc->m_list[0].GetCount() != 0 &&
        AfxMessageBox(kReplaceQuestion, MB_OKCANCEL) == IDCANCEL)
        return;

    // The text is taken before anything of the document goes: a clipboard that cannot be had
    // leaves the document, its display choice and its modified flag as they were.
    CClipboardScope clipboard;
    QByteArray text;
    if (!clipboard.Open(this) || GetClipboardText(text) == ClipboardRead::Unavailable) {
        clipboard.Close();
        MessageBox(kCannotOpenClipboard);
        return;
    }

    pDoc->m_list[0].RemoveAll();
    pDoc->m_list[1].RemoveAll();
    m_bPaste = VuxProfile::GetInt(VuxProfile::bPaste);

    // Lines are cut after each LF; CR is an ordinary byte. Each raw line is stored as it came;
    // the joiner copies it into its own buffer, where the logical line is decoded in place.
    const char* p = text.constData();
    const char* const pEnd = p + text.size();
    CSoftBreakJoiner joiner;
    while (p != pEnd) {
        const void* pLf = std::memchr(p, '\n', size_t(pEnd - p));
        const char* pNext = pLf ? static_cast<const char*>(pLf) + 1 : pEnd;
        const std::string_view line(p, size_t(pNext - p));
        pDoc->m_list[0].AddTail(CString(line));
        if (auto logical = joiner.Feed(line)) AddDecodedLine(logical->data(), DecodeQP, m_bPaste, pDoc->m_list[1]);
        p = pNext;
    }
    // Held text at the end (the last line ended in a soft line break) is not lost.
    if (auto last = joiner.Finish()) AddDecodedLine(last->data(), DecodeQP, m_bPaste, pDoc->m_list[1]);
    clipboard.Close();

    // Only 0 and 1 name a list; any other stored value shows the original list.
    const int nData = VuxProfile::GetInt(VuxProfile::nData);
    m_nDisplay = nData == 1 ? 1 : 0;
    pDoc->UpdateAllViews(nullptr);
    pDoc->SetModifiedFlag();
}

// Paste is always possible while a view is active, with an empty clipboard too.
void CVuxView::OnUpdateEditPaste(CCmdUI* /*pCmdUI*/)
{
}
