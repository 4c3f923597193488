// COptDlg: the options dialog. It reads every setting from the profile when it opens, lets the user
// edit copies (the colours and the font through the platform's choosers), and on OK writes all nine
// of them back, unchanged ones included, in one replacement of the profile file. Cancel writes
// nothing. When the file cannot be written the dialog says so and stays open with the edits.
#pragma once

#include "ColorSetting.h"
#include "FontSetting.h"
#include "Framework.h"
#include "ProfileKeys.h"

class COptDlg : public CDialog {
public:
    enum { IDD = 101 };
    // Controls of the template.
    enum : int {
        IDC_ORIGINAL = 102,  // radio: show the original data after a paste
        IDC_CONVERTED = 103, // radio: show the converted data
        IDC_TEXTCOL = 104,   // colour of ordinary lines
        IDC_TEXTQUO = 105,   // colour of lines after ">"
        IDC_BKGCOL = 106,    // background colour
        IDC_PASTE = 110,     // JIS to Shift_JIS on paste
        IDC_RECONV = 111,    // JIS to Shift_JIS on re-decode
        IDC_FONT = 112,
        // Radio group: what a paste makes of the text ("nPasteDecode" 0, 1, 2).
        IDC_PASTEDECODE = 113,      // line by line, as always
        IDC_PASTEDECODE_MAIL = 114, // the whole mail
        IDC_PASTEDECODE_AUTO = 115, // the best decoding found
    };

    explicit COptDlg(CWnd* pParent = nullptr);
    ~COptDlg() override;

    // Template 101, for the program's resource tables.
    static CDialogTemplateDef Template();

    int m_nData = 0; // checked radio: 0 original, 1 converted, -1 none
    BOOL m_bPaste = FALSE;
    BOOL m_bReConv = FALSE;
    // "nPasteDecode" as the radio group's index (PasteDecoding's value); -1 when none is checked.
    int m_nPasteDecode = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrQuote = 0;
    COLORREF m_clrBack = 0;
    CColorSetting m_colorSetting;
    CFontSetting m_fontSetting;
    LONG m_lFontExtra = 0; // carried unchanged
    LOGFONT m_logFont{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBkgCol();
    void OnTextQuo();
    void OnTextCol();
    void OnFont();

    DECLARE_MESSAGE_MAP()

private:
    static void ChooseColor(COLORREF& clr);
};
