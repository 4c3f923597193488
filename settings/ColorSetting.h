// CColorSetting: a COLORREF (0x00BBGGRR) as profile text and back. Stored as the signed decimal
// of the 32-bit value: blue RGB(0,0,255) is 16711680. Holds no data: every call stands alone.
#pragma once

#include "CString.h"
#include "WinTypes.h"

class CColorSetting {
public:
    CColorSetting() = default;
    virtual ~CColorSetting();

    // Reads the colour from the application profile as text, default RGB(r, g, b), and converts
    // it with base detection (see ParseColorText). Always TRUE.
    BOOL Load(const CString& strSection, const CString& strEntry, COLORREF* pColor, BYTE nRed, BYTE nGreen,
              BYTE nBlue);
    // Reads the colour from the INI file strIniPath with GetPrivateProfileInt, default
    // RGB(r, g, b). Always TRUE.
    BOOL Load(const CString& strSection, const CString& strEntry, COLORREF* pColor, BYTE nRed, BYTE nGreen,
              BYTE nBlue, const CString& strIniPath);
    // Reads the colour from the application profile with GetProfileInt, default *pDefault.
    BOOL Load(const CString& strSection, const CString& strEntry, COLORREF* pColor, const COLORREF* pDefault);
    // Reads the colour from the INI file strIniPath with GetPrivateProfileInt, default *pDefault.
    BOOL Load(const CString& strSection, const CString& strEntry, COLORREF* pColor, const COLORREF* pDefault,
              const CString& strIniPath);

    // Writes the colour to the application profile as signed decimal. FALSE when the write failed.
    BOOL Save(const CString& strSection, const CString& strEntry, const COLORREF* pColor);
    // The same to the INI file strIniPath.
    BOOL Save(const CString& strSection, const CString& strEntry, const COLORREF* pColor,
              const CString& strIniPath);

    // Colour text as a number: optional leading white space and sign, then "0x"/"0X" for
    // hexadecimal, a leading "0" for octal, otherwise decimal; reading stops at the first
    // character that does not belong, no digits give 0, and the value wraps to 32 bits.
    static COLORREF ParseColorText(const char* pszText);
};
