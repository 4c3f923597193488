// The whole-mail decoding: the original list read as one mail, whose readable text (its header
// fields, its text parts, a line for every other part) becomes the converted list. The paste does
// the same when "nPasteDecode" asks for it.
#include "VuxView.h"

#include "MailDecoder.h"
#include "VuxCommands.h"

#include <string>

void CVuxView::MakeMailList(std::string_view mail, CNewList& made) {
    const CMailListText text = DecodeMailForList(mail);
    CExStringBatch lines;
    lines.AddLines(text.bytes);
    made.AddTail(lines);
    made.encoding = text.bUtf8 ? TextEncoding::Utf8 : TextEncoding::Cp932;
    made.steps = {IDS_STEP_MAIL};
}

void CVuxView::OnDecodeMail() {
    CVuxDoc* pDoc = GetDocument();
    CNewList made;
    const char* pszFailure = BuildAside([&] {
        const CExStringList& original = pDoc->m_list[kOriginalList];
        std::string mail;
        mail.reserve(pDoc->GetListBytes(kOriginalList));
        for (POSITION pos = original.GetHeadPosition(); pos;)
            mail.append(original.GetNext(pos).View());
        MakeMailList(mail, made);
    });
    if (pszFailure) {
        MessageBox(pszFailure);
        return;
    }
    GetDocument()->PutList(1, made);
    m_nDisplay = 1;
    pDoc->SetModifiedFlag();
    pDoc->UpdateAllViews(nullptr);
}

void CVuxView::OnUpdateDecodeMail(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[kOriginalList].GetCount() != 0);
}
