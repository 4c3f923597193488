// CFontSetting: a LOGFONT plus one extra 32-bit value as profile text and back.
//
// The key prefix + "Font" holds sixteen decimal numbers separated by single spaces: lfHeight,
// lfWidth, lfEscapement, lfOrientation and lfWeight as signed numbers, the eight byte fields from
// lfItalic to lfPitchAndFamily as unsigned numbers, the extra value, then 0 and 0. The key
// prefix + "FontFace" holds lfFaceName. Holds no data: every call stands alone.
#pragma once

#include "CString.h"
#include "WinTypes.h"

class CFontSetting {
public:
    CFontSetting() = default;
    virtual ~CFontSetting();

    // Reads the font from the application profile. An empty font text (the key present with no
    // value) returns FALSE and changes nothing; otherwise the numbers are scanned into *pLogFont
    // and *plExtra (see ScanFontText), the face name is copied (cut to 31 bytes at a UTF-8
    // character boundary) and the result is TRUE. Missing keys read as the default font.
    BOOL Load(const CString& strSection, const CString& strPrefix, LOGFONT* pLogFont, LONG* plExtra);
    // The same from the INI file strIniPath, each value read into a 260-byte buffer; an empty
    // path means the application profile.
    BOOL Load(const CString& strSection, const CString& strPrefix, LOGFONT* pLogFont, LONG* plExtra,
              const CString& strIniPath);

    // Writes both keys to the application profile in one replacement of the file. FALSE when the
    // write failed (the profile then keeps its old text).
    BOOL Save(const CString& strSection, const CString& strPrefix, const LOGFONT* pLogFont,
              const LONG* plExtra);
    // The same to the INI file strIniPath; an empty path means the application profile.
    BOOL Save(const CString& strSection, const CString& strPrefix, const LOGFONT* pLogFont,
              const LONG* plExtra, const CString& strIniPath);

    // Scans up to fourteen numbers of font text into the fields in stored order. Each number may
    // have leading white space and a sign and wraps to 32 bits; the byte fields take its low
    // 8 bits. Scanning stops at the first text that is not a number: the fields whose numbers are
    // missing keep their values. Anything after the fourteenth number is ignored. Returns how
    // many numbers were scanned (0 to 14).
    static int ScanFontText(const char* pszText, LOGFONT* pLogFont, LONG* plExtra);
    // The sixteen-number text of a font.
    static CString FormatFontText(const LOGFONT* pLogFont, LONG lExtra);
    // Copies a face name into lfFaceName, cut to 31 bytes at a UTF-8 character boundary.
    static void SetFaceName(LOGFONT* pLogFont, const char* pszFace);
};
