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

    // Lines are cut after each LF; CR is an ordinary byte. Each raw line is stored before it is
    // decoded in place, the byte after it standing in as its terminator meanwhile (QByteArray
    // keeps a zero after its last byte).
    char* p = text.data();
    char* const pEnd = p + text.size();
    CSoftBreakJoiner joiner;
    while (p != pEnd) {
        char* pLf = static_cast<char*>(std::memchr(p, '\n', size_t(pEnd - p)));
        char* pNext = pLf ? pLf + 1 : pEnd;
        const size_t nLength = size_t(pNext - p);
        pDoc->m_list[0].AddTail(CString(std::string_view(p, nLength)));
        const char saved = *pNext;
        *pNext = 0;
        if (auto logical = joiner.FeedInPlace({p, nLength}))
            AddDecodedLine(logical->data(), DecodeQP, m_bPaste, pDoc->m_list[1]);
        *pNext = saved;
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
