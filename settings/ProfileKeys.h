// Every profile key the program reads or writes, with its section and its default, defined once.
// The view, the paste and re-decode commands, the options dialog and the about box all read
// through these, so no default is written twice. Defaults are not stored until the options
// dialog is confirmed.
#pragma once

#include "CString.h"
#include "WinTypes.h"

class CColorSetting;

// An integer or on/off switch, read with GetProfileInt.
struct CProfileIntKey {
    const char* pszSection;
    const char* pszEntry;
    int nDefault;
};

// A colour stored as the signed decimal of its COLORREF, read through CColorSetting.
struct CProfileColorKey {
    const char* pszSection;
    const char* pszEntry;
    BYTE nRed, nGreen, nBlue;
    constexpr COLORREF Default() const { return RGB(nRed, nGreen, nBlue); }
};

// A font: prefix + "Font" holds the numbers, prefix + "FontFace" the face name (CFontSetting).
struct CProfileFontKey {
    const char* pszSection;
    const char* pszPrefix;
    const char* pszDefaultText;
    const char* pszDefaultFace;
};

// A text value, read with GetProfileString.
struct CProfileStringKey {
    const char* pszSection;
    const char* pszEntry;
    const char* pszDefault;
};

// What a paste puts into the converted list, as "nPasteDecode" stores it.
enum class PasteDecoding {
    Lines = 0,     // each logical line decoded from Quoted-printable (and JIS), as always
    WholeMail = 1, // the text decoded as one whole mail
    Automatic = 2, // the best decoding found for the text
};

namespace VuxProfile {

// Which list a paste shows: 0 the original data, 1 the converted data.
inline constexpr CProfileIntKey nData{"Option", "nData", 0};
// Convert JIS to Shift_JIS when pasting.
inline constexpr CProfileIntKey bPaste{"Option", "bPaste", 1};
// Convert JIS to Shift_JIS when re-decoding.
inline constexpr CProfileIntKey bReConv{"Option", "bReConv", 0};
// What a paste makes of the text: see PasteDecoding. Read through GetPasteDecoding.
inline constexpr CProfileIntKey nPasteDecode{"Option", "nPasteDecode", 0};

inline constexpr CProfileColorKey TextCol{"Option", "TextCol", 0, 0, 0};     // ordinary lines
inline constexpr CProfileColorKey TextQuo{"Option", "TextQuo", 0, 0, 255};   // lines after ">"
inline constexpr CProfileColorKey BkgCol{"Option", "BkgCol", 255, 255, 255}; // background

// The display font: "DisplayFont" and "DisplayFontFace" in "Font".
inline constexpr CProfileFontKey DisplayFont{"Font", "Display", "-13 0 0 0 400 0 0 0 128 1 2 1 1 0 0 0",
                                             "FixedSys"};

// The author's home page, opened by the about box and the author-page command. Not written by
// the options dialog; a hand edit of the profile changes it.
inline constexpr CProfileStringKey AuthorPage{"Option", "AuthorPage", "https://vux.invalid/"};

// AfxGetApp()->GetProfileInt with the key's section, entry and default, as a signed value.
int GetInt(const CProfileIntKey& key);
// AfxGetApp()->WriteProfileInt; FALSE when the write failed.
BOOL WriteInt(const CProfileIntKey& key, int nValue);
// "nPasteDecode"; a stored value that names no PasteDecoding reads as Lines.
PasteDecoding GetPasteDecoding();
// AfxGetApp()->GetProfileString with the key's default.
CString GetString(const CProfileStringKey& key);

// CColorSetting::Load with the key's default RGB bytes, through `setting` (the reader its caller
// holds) or a reader of its own.
COLORREF LoadColor(const CProfileColorKey& key, CColorSetting& setting);
COLORREF LoadColor(const CProfileColorKey& key);
// CColorSetting::Save; FALSE when the write failed.
BOOL SaveColor(const CProfileColorKey& key, COLORREF clr);

// CFontSetting::Load into *pLogFont and *plExtra (both left alone, FALSE, for an empty font text).
BOOL LoadFont(const CProfileFontKey& key, LOGFONT* pLogFont, LONG* plExtra);
// CFontSetting::Save; FALSE when the write failed.
BOOL SaveFont(const CProfileFontKey& key, const LOGFONT* pLogFont, LONG lExtra);
// The key's default font, as Load gives it with no profile: a starting point that holds no
// uninitialised bytes.
void GetDefaultFont(const CProfileFontKey& key, LOGFONT* pLogFont, LONG* plExtra);

} // namespace VuxProfile
