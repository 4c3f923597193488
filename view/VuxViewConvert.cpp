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

namespace {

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

void CVuxView::RewriteConverted(void (*pfnLine)(std::string& line)) {
    CExStringList& converted = GetDocument()->m_list[1];
    // Collected in a batch: the new lines share a few large blocks instead of a heap block each.
    CExStringBatch rewritten;
    std::string buffer; // grows to the longest line: no line is cut
    for (POSITION pos = converted.GetHeadPosition(); pos;) {
        buffer.assign(converted.GetNext(pos).View());
        pfnLine(buffer);
        rewritten.Add(buffer);
    }
    converted.RemoveAll();
    converted.AddTail(rewritten);
}

void CVuxView::ReDecode(CLineJoiner& joiner, void (*pfnDecode)(char* line) noexcept) {
    CVuxDoc* pDoc = GetDocument();
    m_bReConv = VuxProfile::GetInt(VuxProfile::bReConv);
    CExStringList& converted = pDoc->m_list[1];
    converted.RemoveAll();
    pDoc->m_steps[1] = {pfnDecode == DecodeURL ? IDS_STEP_URL : IDS_STEP_QP};
    if (m_bReConv) pDoc->m_steps[1].push_back(IDS_STEP_JIS2SJIS);
    pDoc->m_encoding[1] = pDoc->m_encoding[0]; // decoded UTF-8 stays UTF-8
    CExStringBatch lines;
    const CExStringList& original = pDoc->m_list[0];
    auto add = [&](std::span<char> logical) { AddDecodedLine(logical.data(), pfnDecode, m_bReConv, lines); };
    for (POSITION pos = original.GetHeadPosition(); pos;)
        joiner.Feed(original.GetNext(pos).View(), add);
    // Held text at the end of the original list is decoded as a last line, not dropped.
    joiner.Finish(add);
    converted.AddTail(lines);
    pDoc->UpdateAllViews(nullptr);
    pDoc->SetModifiedFlag();
}

void CVuxView::OnJisToSjis() {
    RewriteConverted(ConvertLine<jis2sjis>);
    GetDocument()->m_steps[1].push_back(IDS_STEP_JIS2SJIS);
    m_nDisplay = 1;
    GetDocument()->UpdateAllViews(nullptr);
    GetDocument()->SetModifiedFlag();
}

// Unlike the JIS conversion, this one leaves the view's choice of list alone.
void CVuxView::OnEucToSjis() {
    RewriteConverted(ConvertLine<euc2sjis>);
    GetDocument()->m_steps[1].push_back(IDS_STEP_EUC2SJIS);
    GetDocument()->UpdateAllViews(nullptr);
    GetDocument()->SetModifiedFlag();
}

void CVuxView::OnRestoreEsc() {
    RewriteConverted(RestoreEscLine);
    GetDocument()->m_steps[1].push_back(IDS_STEP_RESTORE_ESC);
    m_nDisplay = 1;
    GetDocument()->UpdateAllViews(nullptr);
    GetDocument()->SetModifiedFlag();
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
    return pDoc->m_list[1].GetCount() != 0 && pDoc->m_encoding[1] == TextEncoding::Cp932;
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
    pCmdUI->Enable(GetDocument()->m_list[0].GetCount() != 0);
}
void CVuxView::OnUpdateReDecodeURL(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[0].GetCount() != 0);
}
