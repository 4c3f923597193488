// The view's command surface: the message map, the display switches, the enable rules, the popup
// menu and the author page command.
#include "VuxView.h"

#include "AuthorPage.h"
#include "VuxCommands.h"

#include <string>
#include <vector>

// The one message map of the view. Handlers kept in other files by subject are entered here, in
// their place in the order below.
BEGIN_MESSAGE_MAP(CVuxView, CScrollView)
ON_COMMAND(ID_VIEW_ORIGINAL, OnShowOriginal)
ON_UPDATE_COMMAND_UI(ID_VIEW_ORIGINAL, OnUpdateShowOriginal)
ON_COMMAND(ID_VIEW_CONVERTED, OnShowConverted)
ON_UPDATE_COMMAND_UI(ID_VIEW_CONVERTED, OnUpdateShowConverted)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_LIST, OnUpdateIndicatorList)
// Copy, cut (VuxViewCopyCut.cpp) and paste (VuxViewPaste.cpp):
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)

ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileOpen)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateFilePrintPreview)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_SETUP, OnUpdateFilePrintSetup)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
ON_COMMAND(ID_HELP_AUTHOR_PAGE, OnAuthorPage)
// ESC restoration and the code conversions (VuxViewConvert.cpp):
ON_COMMAND(ID_DATA_RESTORE_ESC, OnRestoreEsc)
ON_UPDATE_COMMAND_UI(ID_DATA_RESTORE_ESC, OnUpdateRestoreEsc)
ON_COMMAND(ID_DATA_JIS2SJIS, OnJisToSjis)
ON_UPDATE_COMMAND_UI(ID_DATA_JIS2SJIS, OnUpdateJisToSjis)
ON_COMMAND(ID_DATA_EUC2SJIS, OnEucToSjis)
ON_UPDATE_COMMAND_UI(ID_DATA_EUC2SJIS, OnUpdateEucToSjis)

ON_WM_RBUTTONUP()
// Keys (VuxViewKeys.cpp), the selection (VuxViewSelection.cpp) and find (VuxViewFind.cpp):
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_COMMAND(ID_EDIT_SELECT_ALL_TEXT, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL_TEXT, OnUpdateEditSelectAll)
ON_COMMAND(ID_EDIT_FIND_TEXT, OnEditFind)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_TEXT, OnUpdateEditFind)
ON_COMMAND(ID_EDIT_FIND_NEXT, OnEditFindNext)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_NEXT, OnUpdateEditFind)
ON_COMMAND(ID_EDIT_FIND_PREVIOUS, OnEditFindPrevious)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_PREVIOUS, OnUpdateEditFind)
ON_COMMAND(IDCANCEL, OnFindBarClose)
// Options (VuxViewOptions.cpp):
ON_COMMAND(ID_TOOL_OPTIONS, OnOptions)

ON_WM_ERASEBKGND()
// Re-decoding (VuxViewConvert.cpp):
ON_COMMAND(ID_DATA_REDECODE_QP, OnReDecodeQP)
ON_UPDATE_COMMAND_UI(ID_DATA_REDECODE_QP, OnUpdateReDecodeQP)
ON_COMMAND(ID_DATA_REDECODE_URL, OnReDecodeURL)
ON_UPDATE_COMMAND_UI(ID_DATA_REDECODE_URL, OnUpdateReDecodeURL)
// The whole-mail decoding (VuxViewMail.cpp):
ON_COMMAND(ID_DATA_DECODE_MAIL, OnDecodeMail)
ON_UPDATE_COMMAND_UI(ID_DATA_DECODE_MAIL, OnUpdateDecodeMail)
// The decoding explorer (VuxViewCandidates.cpp):
ON_COMMAND(ID_DATA_DECODE_CANDIDATES, OnDecodeCandidates)
ON_UPDATE_COMMAND_UI(ID_DATA_DECODE_CANDIDATES, OnUpdateDecodeCandidates)

ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

// Only this view changes its choice, and loses its selection; every view of the document
// recomputes its extent and redraws, and the others keep theirs.
void CVuxView::OnShowOriginal() {
    ClearSelection();
    m_nDisplay = 0;
    GetDocument()->UpdateAllViews(nullptr, kHintListsUnchanged);
}

void CVuxView::OnShowConverted() {
    ClearSelection();
    m_nDisplay = 1;
    GetDocument()->UpdateAllViews(nullptr, kHintListsUnchanged);
}

// The list already shown is greyed in place of a check mark, so at most one of the two is enabled.
void CVuxView::OnUpdateShowOriginal(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[kOriginalList].GetCount() != 0 && m_nDisplay != 0);
}

void CVuxView::OnUpdateShowConverted(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_list[kConvertedList].GetCount() != 0 && m_nDisplay == 0);
}

// There is no undo and no printing; Print setup works only from the frame with no document. Open
// reads a file into a window of its own, so it stays available.
void CVuxView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}
void CVuxView::OnUpdateFileOpen(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}
void CVuxView::OnUpdateFilePrint(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}
void CVuxView::OnUpdateFilePrintPreview(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}
void CVuxView::OnUpdateFilePrintSetup(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}

// Saving writes the shown list; an empty one has nothing to save.
void CVuxView::OnUpdateFileSaveAs(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetShownList().GetCount() != 0);
}
void CVuxView::OnUpdateFileSave(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetShownList().GetCount() != 0);
}

// The popup menu "Sub" at the pointer. Its command goes to the child frame and is routed like any
// other, so the same update handlers grey its items.
void CVuxView::OnRButtonUp(UINT /*nFlags*/, CPoint point) {
    CMenu menu;
    if (menu.LoadMenu(IDR_POPUP)) {
        if (CMenu* pPopup = menu.GetSubMenu(0)) {
            ClientToScreen(&point);
            pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, GetParentFrame());
        }
    }
    Default();
}

void CVuxView::OnAuthorPage() {
    OpenAuthorHomePage();
}

namespace {
// "1234567" as "1,234,567".
std::string GroupDigits(size_t n) {
    std::string digits = std::to_string(n);
    for (size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, ',');
    return digits;
}
} // namespace

// "変換済みデータ  QP → JIS→SJIS  1,234 行": the list shown, the steps its document recorded for
// it, "UTF-8" when the list holds text beyond code page 932 (the Shift_JIS steps are greyed for
// it), and its line count, which the list keeps (nothing here walks the lines); after a paste that
// a zero byte ended, how many bytes were left out.
void CVuxView::OnUpdateIndicatorList(CCmdUI* pCmdUI) {
    const CVuxDoc* pDoc = GetDocument();
    const int nList = m_nDisplay == 1 ? 1 : 0;
    std::string text = nList == 1 ? "変換済みデータ" : "元のデータ";
    const std::vector<UINT>& steps = pDoc->m_steps[nList];
    for (size_t i = 0; i < steps.size(); ++i)
        text += (i == 0 ? "  " : " → ") + AfxLoadStringUtf8(steps[i]);
    if (pDoc->m_encoding[nList] == TextEncoding::Utf8) text += "  UTF-8";
    text += "  " + GroupDigits(pDoc->m_list[nList].GetCount()) + " 行";
    if (pDoc->m_nBytesAfterZero != 0)
        text += "  ゼロバイトの後の " + GroupDigits(pDoc->m_nBytesAfterZero) + " バイトは取り込んでいません";
    pCmdUI->SetText(text.c_str());
}
