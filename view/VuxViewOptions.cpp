// Options: the dialog; after OK this view takes the new font, and every view of the document is
// redrawn (each reads its colours from the profile as it paints).
#include "VuxView.h"

#include "OptDlg.h"
#include "ProfileKeys.h"

void CVuxView::OnOptions()
{
    COptDlg dialog(nullptr);
    if (dialog.DoModal() != IDOK) return;

    const CProfileFontKey& key = VuxProfile::DisplayFont;
    m_fontSetting.Load(key.pszSection, key.pszPrefix, &m_logFont, &m_lFontExtra);
    CFont font;
    if (font.CreateFontIndirect(&m_logFont)) {
        m_font = font;
        SetFont(&m_font, TRUE);
    }
    GetDocument()->UpdateAllViews(nullptr);
}
