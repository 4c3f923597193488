// Options: the dialog; after OK this view takes the new font, and every view of the document is
// redrawn (each reads its colours from the profile as it paints).
#include "VuxView.h"

#include "OptDlg.h"

void CVuxView::OnOptions() {
    COptDlg dialog(nullptr);
    if (dialog.DoModal() != IDOK) return;

    LoadDisplayFont();
    GetDocument()->UpdateAllViews(nullptr, kHintListsUnchanged);
}
