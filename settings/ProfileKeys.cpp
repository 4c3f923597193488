/*
 * Wraps the application's profile calls behind the key constants, so each read passes the key's
 * own section, entry and default, and each write uses the same section and entry. Colour and font
 * values go through CColorSetting and CFontSetting. Most of those calls build a temporary setting
 * object; the LoadColor overload that takes a reader uses the caller's, and GetDefaultFont uses
 * only static helpers.
 */
#include "ProfileKeys.h"

#include "ColorSetting.h"
#include "FontSetting.h"
#include "WinAppBase.h"

#include <cstring>

namespace VuxProfile {

int GetInt(const CProfileIntKey& key) {
    return static_cast<int>(AfxGetApp()->GetProfileInt(key.pszSection, key.pszEntry, key.nDefault));
}

BOOL WriteInt(const CProfileIntKey& key, int nValue) {
    return AfxGetApp()->WriteProfileInt(key.pszSection, key.pszEntry, nValue);
}

// Only 1 and 2 come back as themselves. Any other stored number, such as 7 or -1, reads as Lines,
// so a caller never gets a value outside the enum.
PasteDecoding GetPasteDecoding() {
    switch (const int nValue = GetInt(nPasteDecode)) {
    case static_cast<int>(PasteDecoding::WholeMail):
    case static_cast<int>(PasteDecoding::Automatic):
        return static_cast<PasteDecoding>(nValue);
    default:
        return PasteDecoding::Lines;
    }
}

CString GetString(const CProfileStringKey& key) {
    return AfxGetApp()->GetProfileString(key.pszSection, key.pszEntry, key.pszDefault);
}

COLORREF LoadColor(const CProfileColorKey& key, CColorSetting& setting) {
    COLORREF clr = 0;
    setting.Load(key.pszSection, key.pszEntry, &clr, key.nRed, key.nGreen, key.nBlue);
    return clr;
}

COLORREF LoadColor(const CProfileColorKey& key) {
    CColorSetting setting;
    return LoadColor(key, setting);
}

BOOL SaveColor(const CProfileColorKey& key, COLORREF clr) {
    return CColorSetting().Save(key.pszSection, key.pszEntry, &clr);
}

BOOL LoadFont(const CProfileFontKey& key, LOGFONT* pLogFont, LONG* plExtra) {
    return CFontSetting().Load(key.pszSection, key.pszPrefix, pLogFont, plExtra);
}

// lExtra is taken by value, and Save gets the address of that local copy.
BOOL SaveFont(const CProfileFontKey& key, const LOGFONT* pLogFont, LONG lExtra) {
    return CFontSetting().Save(key.pszSection, key.pszPrefix, pLogFont, &lExtra);
}

void GetDefaultFont(const CProfileFontKey& key, LOGFONT* pLogFont, LONG* plExtra) {
    // Zeroing first leaves every field the default text does not set at 0. The face name is set
    // last.
    std::memset(pLogFont, 0, sizeof *pLogFont);
    if (plExtra) *plExtra = 0;
    CFontSetting::ScanFontText(key.pszDefaultText, pLogFont, plExtra);
    CFontSetting::SetFaceName(pLogFont, key.pszDefaultFace);
}

} // namespace VuxProfile
