#include "OptDlg.h"

#include "ColorDialog.h"
#include "FontDialog.h"
#include "ProfileKeys.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Why the profile cannot be written when what stands at its path is the reason: a folder, a FIFO
// or device (never written over, and read as if missing, so the defaults are in use), or a file
// where its folder should be. Empty when the path is not the reason.
std::string ProfileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
        return "ﾌｧｲﾙではない(FIFO やﾃﾞﾊﾞｲｽ)ので書き込みません。設定は既定値を使っています";
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && ::stat(path.substr(0, slash).c_str(), &st) == 0 &&
        !S_ISDIR(st.st_mode))
        return std::strerror(ENOTDIR);
    return {};
}

} // namespace

BEGIN_MESSAGE_MAP(COptDlg, CDialog)
ON_BN_CLICKED(IDC_BKGCOL, OnBkgCol)
ON_BN_CLICKED(IDC_TEXTQUO, OnTextQuo)
ON_BN_CLICKED(IDC_TEXTCOL, OnTextCol)
ON_BN_CLICKED(IDC_FONT, OnFont)
END_MESSAGE_MAP()

COptDlg::COptDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    // Start from the default font, so that a profile whose font text is empty (which loads
    // nothing) never saves undefined fields.
    VuxProfile::GetDefaultFont(VuxProfile::DisplayFont, &m_logFont, &m_lFontExtra);
}

COptDlg::~COptDlg() = default;

CDialogTemplateDef COptDlg::Template() {
    return {IDD,
            "Dialog",
            "System",
            10,
            0,
            0,
            187,
            123,
            {
                {CtlKind::DefPushButton, IDOK, "OK", 127, 6, 50, 14, WS_TABSTOP},
                {CtlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 127, 23, 50, 14, WS_TABSTOP},
                {CtlKind::GroupBox, IDC_STATIC, "貼付け後に表示するのは", 5, 5, 115, 35},
                {CtlKind::AutoRadio, IDC_ORIGINAL, "元のデータ", 10, 15, 60, 10, WS_GROUP | WS_TABSTOP},
                {CtlKind::AutoRadio, IDC_CONVERTED, "変換後データ", 10, 25, 80, 10},
                {CtlKind::GroupBox, IDC_STATIC, "文字色", 5, 40, 60, 40},
                {CtlKind::PushButton, IDC_TEXTCOL, "標準", 10, 50, 50, 14, WS_TABSTOP},
                {CtlKind::PushButton, IDC_TEXTQUO, ">の後ろ", 10, 65, 50, 14, WS_TABSTOP},
                {CtlKind::GroupBox, IDC_STATIC, "背景色", 70, 40, 60, 30},
                {CtlKind::PushButton, IDC_BKGCOL, "背景色", 75, 50, 50, 14, WS_TABSTOP},
                {CtlKind::GroupBox, IDC_STATIC, "JIS->SJIS", 130, 45, 53, 45},
                {CtlKind::AutoCheckBox, IDC_PASTE, "貼付け時", 135, 60, 45, 10, WS_TABSTOP},
                {CtlKind::AutoCheckBox, IDC_RECONV, "再変換時", 135, 70, 45, 10, WS_TABSTOP},
                {CtlKind::PushButton, IDC_FONT, "フォント", 75, 75, 50, 14, WS_TABSTOP},
                // Below the groups above, which keep their places: the dialog grew to hold it.
                {CtlKind::GroupBox, IDC_STATIC, "貼付け時のデコード", 5, 90, 177, 28},
                {CtlKind::AutoRadio, IDC_PASTEDECODE, "従来どおり", 10, 102, 55, 10, WS_GROUP | WS_TABSTOP},
                {CtlKind::AutoRadio, IDC_PASTEDECODE_MAIL, "メール全体", 70, 102, 55, 10},
                {CtlKind::AutoRadio, IDC_PASTEDECODE_AUTO, "自動", 130, 102, 45, 10},
            }};
}

void COptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ORIGINAL, m_nData);
    DDX_Check(pDX, IDC_PASTE, m_bPaste);
    DDX_Check(pDX, IDC_RECONV, m_bReConv);
    DDX_Radio(pDX, IDC_PASTEDECODE, m_nPasteDecode);
}

BOOL COptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow(CWnd::GetDesktopWindow());

    m_nData = VuxProfile::GetInt(VuxProfile::nData);
    m_clrText = VuxProfile::LoadColor(VuxProfile::TextCol, m_colorSetting);
    m_clrQuote = VuxProfile::LoadColor(VuxProfile::TextQuo, m_colorSetting);
    m_clrBack = VuxProfile::LoadColor(VuxProfile::BkgCol, m_colorSetting);
    m_bPaste = VuxProfile::GetInt(VuxProfile::bPaste);
    m_bReConv = VuxProfile::GetInt(VuxProfile::bReConv);
    m_nPasteDecode = static_cast<int>(VuxProfile::GetPasteDecoding());
    const CProfileFontKey& font = VuxProfile::DisplayFont;
    m_fontSetting.Load(font.pszSection, font.pszPrefix, &m_logFont, &m_lFontExtra);

    UpdateData(FALSE);
    return TRUE;
}

void COptDlg::OnOK() {
    UpdateData(TRUE);

    // The group always has one button checked; should none be, the paste stays as it always was.
    const int nPasteDecode = m_nPasteDecode < 0 ? 0 : m_nPasteDecode;

    // All nine keys, in this order, in one replacement of the file: a failed write leaves the
    // profile as it was, and the dialog stays open so that the user can try again or cancel.
    CProfileTransaction transaction;
    CWinAppBase* pApp = AfxGetApp();
    pApp->WriteProfileInt(VuxProfile::nData.pszSection, VuxProfile::nData.pszEntry, m_nData);
    m_colorSetting.Save(VuxProfile::TextCol.pszSection, VuxProfile::TextCol.pszEntry, &m_clrText);
    m_colorSetting.Save(VuxProfile::TextQuo.pszSection, VuxProfile::TextQuo.pszEntry, &m_clrQuote);
    m_colorSetting.Save(VuxProfile::BkgCol.pszSection, VuxProfile::BkgCol.pszEntry, &m_clrBack);
    pApp->WriteProfileInt(VuxProfile::bPaste.pszSection, VuxProfile::bPaste.pszEntry, m_bPaste);
    pApp->WriteProfileInt(VuxProfile::bReConv.pszSection, VuxProfile::bReConv.pszEntry, m_bReConv);
    VuxProfile::WriteInt(VuxProfile::nPasteDecode, nPasteDecode);
    const CProfileFontKey& font = VuxProfile::DisplayFont;
    m_fontSetting.Save(font.pszSection, font.pszPrefix, &m_logFont, &m_lFontExtra);
    errno = 0;
    if (!transaction.Commit()) {
        const int nError = errno;
        const CString strPath = pApp->GetProfilePath();
        std::string reason = ProfileProblem(strPath.GetString());
        if (reason.empty()) reason = nError != 0 ? std::strerror(nError) : "書き込みに失敗しました";
        CString strMessage("設定を保存できません(;_;)\n");
        strMessage += strPath;
        strMessage += "\n";
        strMessage += reason.c_str();
        MessageBox(strMessage.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialog::OnOK();
}

void COptDlg::ChooseColor(COLORREF& clr) {
    CColorDialog dialog(clr, 0, nullptr);
    if (dialog.DoModal() == IDOK) clr = dialog.GetColor();
}

void COptDlg::OnTextCol() {
    ChooseColor(m_clrText);
}
void COptDlg::OnTextQuo() {
    ChooseColor(m_clrQuote);
}
void COptDlg::OnBkgCol() {
    ChooseColor(m_clrBack);
}

// The chooser writes its choice straight into m_logFont; Cancel leaves it alone. The extra value
// stays as it is.
void COptDlg::OnFont() {
    CFontDialog dialog(&m_logFont, CF_EFFECTS | CF_SCREENFONTS, nullptr, nullptr);
    dialog.DoModal();
}
