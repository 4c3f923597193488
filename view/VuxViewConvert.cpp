// Conversions of the converted list (JIS or EUC to Shift_JIS, lost ESC bytes put back) and the
// re-decoding of the original list as Quoted-printable or URL encoding.
#include "VuxView.h"

#include "VuxCommands.h"

#include "DecodeQP.h"
#include "DecodeURL.h"
#include "ProfileKeys.h"
#include "RestoreEscLine.h"
#include "tolva.h"

#include <cstring>
#include <new>

namespace {

// A command that replaces lists builds them aside; when that fails the document keeps all it had.
const char kNoRoomDocumentKept[] = "作業用領域が確保できません(;_;)\nデータは元のままです";
const char kFailedDocumentKept[] = "処理を続けられません(;_;)\nデータは元のままです";

// The library's converters work on a zero-terminated string in place and only ever shorten it.
template <char* (*Convert)(char*)> void ConvertLine(std::string& line) {
    Convert(line.data());
    line.resize(std::strlen(line.c_str()));
}

} // namespace

void CVuxView::AddDecodedLine(char* line, void (*pfnDecode)(char* line) noexcept, BOOL bJis,
                              CExStringBatch& lines) {
    pfnDecode(line);
    if (bJis) jis2sjis(line);
    lines.Add(line);
}

const char* CVuxView::BuildAside(const std::function<void()>& build) noexcept {
    try {
        build();
        return nullptr;
    } catch (const std::bad_alloc&) {
        return kNoRoomDocumentKept;
    } catch (...) {
        return kFailedDocumentKept;
    }
}

BOOL CVuxView::RewriteConverted(void (*pfnLine)(std::string& line), UINT nStep) {
    const CVuxDoc* pDoc = GetDocument();
    const CExStringList& converted = pDoc->m_list[kConvertedList];
    CNewList made;
    const char* pszFailure = BuildAside([&] {
        // Collected in a batch: the new lines share a few large blocks instead of a heap block each.
        CExStringBatch lines;
        std::string buffer; // grows to the longest line: no line is cut
        for (POSITION pos = converted.GetHeadPosition(); pos;) {
            buffer.assign(converted.GetNext(pos).View());
            pfnLine(buffer);
            lines.Add(buffer);
        }
        made.AddTail(lines);
        made.encoding = pDoc->m_encoding[1];
        made.steps = pDoc->m_steps[1];
        made.steps.push_back(nStep);
    });
    if (pszFailure) {
        MessageBox(pszFailure);
        return FALSE;
    }
    GetDocument()->PutList(1, made);
    return TRUE;
}

void CVuxView::ReDecode(CLineJoiner& joiner, void (*pfnDecode)(char* line) noexcept) {
    CVuxDoc* pDoc = GetDocument();
    const BOOL bReConv = VuxProfile::GetInt(VuxProfile::bReConv);
    CNewList made;
    const char* pszFailure = BuildAside([&] {
        CExStringBatch lines;
        const CExStringList& original = pDoc->m_list[kOriginalList];
        auto add = [&](std::span<char> logical) {
            AddDecodedLine(logical.data(), pfnDecode, bReConv, lines);
        };
        for (POSITION pos = original.GetHeadPosition(); pos;)
            joiner.Feed(original.GetNext(pos).View(), add);
        // Held text at the end of the original list is decoded as a last line, not dropped.
        joiner.Finish(add);
        made.AddTail(lines);
        made.encoding = pDoc->m_encoding[0]; // decoded UTF-8 stays UTF-8
        made.steps = {pfnDecode == DecodeURL ? IDS_STEP_URL : IDS_STEP_QP};
        if (bReConv) made.steps.push_back(IDS_STEP_JIS2SJIS);
    });
    if (pszFailure) {
        MessageBox(pszFailure);
        return;
    }
    GetDocument()->PutList(1, made);
    m_bReConv = bReConv;
    // Marked first: should the views' update run out of memory, the new lines are not lost
    // unsaved.
    pDoc->SetModifiedFlag();
    pDoc->UpdateAllViews(nullptr);
}

void CVuxView::OnJisToSjis() {
    if (!RewriteConverted(ConvertLine<jis2sjis>, IDS_STEP_JIS2SJIS)) return;
    m_nDisplay = 1;
    GetDocument()->SetModifiedFlag();
    GetDocument()->UpdateAllViews(nullptr);
}

// Unlike the JIS conversion, this one leaves the view's choice of list alone.
void CVuxView::OnEucToSjis() {
    if (!RewriteConverted(ConvertLine<euc2sjis>, IDS_STEP_EUC2SJIS)) return;
    GetDocument()->SetModifiedFlag();
    GetDocument()->UpdateAllViews(nullptr);
}

void CVuxView::OnRestoreEsc() {
    if (!RewriteConverted(RestoreEscLine, IDS_STEP_RESTORE_ESC)) return;
    m_nDisplay = 1;
    GetDocument()->SetModifiedFlag();
    GetDocument()->UpdateAllViews(nullptr);
}

void CVuxView::OnReDecodeQP() {
    CSoftBreakJoiner joiner;
    ReDecode(joiner, DecodeQP);
}

void CVuxView::OnReDecodeURL() {
    CContinuationJoiner joiner;
    ReDecode(joiner, DecodeURL);
}

// The conversions work on the converted list, the re-decodes on the original one. The JIS, EUC
// and ESC steps make Shift_JIS bytes, so they apply to a code page 932 list only.
BOOL CVuxView::CanConvertToSjis() const {
    const CVuxDoc* pDoc = GetDocument();
    return pDoc->m_list[kConvertedList].GetCount() != 0 &&
           pDoc->m_encoding[kConvertedList] == TextEncoding::Cp932;
}
void CVuxView::OnUpdateJisToSjis(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CanConvertToSjis());
}
void CVuxView::OnUpdateEucToSjis(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CanConvertToSjis());
}
void CVuxView::OnUpdateRestoreEsc(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CanConvertToSjis());
}
void CVuxView::OnUpdateReDecodeQP(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[kOriginalList].GetCount() != 0);
}
void CVuxView::OnUpdateReDecodeURL(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[kOriginalList].GetCount() != 0);
}
