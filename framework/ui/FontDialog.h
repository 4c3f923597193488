// CFontDialog: the platform's font chooser behind the classic interface. Given a LOGFONT it starts
// from that font and, on OK, writes the choice straight back into it: lfHeight becomes minus the
// chosen font's pixel height, and the fields a platform font does not describe keep their values.
#pragma once

#include "UiTypes.h"

class CDC;
class CWnd;

constexpr DWORD CF_SCREENFONTS = 0x1;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x40;
constexpr DWORD CF_EFFECTS = 0x100; // underline and strike-out offered; no colour is kept

class CFontDialog {
public:
    explicit CFontDialog(LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    // IDOK when a font was chosen (and written into the LOGFONT given), IDCANCEL otherwise.
    INT_PTR DoModal();

private:
    LOGFONT m_lf{};      // used when the caller gave no LOGFONT
    LOGFONT* m_pLogFont; // where the choice goes
    DWORD m_dwFlags;
    CWnd* m_pParentWnd;
};
