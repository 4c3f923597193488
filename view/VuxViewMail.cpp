// The whole-mail decoding: the original list read as one mail, whose readable text (its header
// fields, its text parts, a line for every other part) becomes the converted list. The paste does
// the same when "nPasteDecode" asks for it.
#include "VuxView.h"

#include "MailDecoder.h"
#include "VuxCommands.h"

#include <string>

void CVuxView::SetConvertedFromMail(std::string_view mail) {
    // The new list is made whole apart and swapped in: a failure on the way (memory) leaves the
    // converted list as it was.
    const CMailListText text = DecodeMailForList(mail);
    CExStringBatch lines;
    lines.AddLines(text.bytes);
    CExStringList fresh;
    fresh.AddTail(lines);
    CVuxDoc* pDoc = GetDocument();
    pDoc->m_list[1].Swap(fresh);
    pDoc->m_encoding[1] = text.bUtf8 ? TextEncoding::Utf8 : TextEncoding::Cp932;
    pDoc->m_steps[1] = {IDS_STEP_MAIL};
}

void CVuxView::OnDecodeMail() {
    CVuxDoc* pDoc = GetDocument();
    const CExStringList& original = pDoc->m_list[0];
    std::string mail;
    mail.reserve(static_cast<size_t>(original.GetTotalLength()));
    for (POSITION pos = original.GetHeadPosition(); pos;)
        mail.append(original.GetNext(pos).View());
    SetConvertedFromMail(mail);
    m_nDisplay = 1;
    pDoc->UpdateAllViews(nullptr);
    pDoc->SetModifiedFlag();
}

void CVuxView::OnUpdateDecodeMail(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[0].GetCount() != 0);
}
