/*
 * Converts COLORREF values between memory and two stores: the application profile reached through
 * AfxGetApp, and an INI file named by path. ColorText writes the signed decimal form, and
 * ParseColorText reads text back with base detection. The integer overloads go through
 * GetProfileInt, GetPrivateProfileInt and WriteProfileInt instead. No state is kept between calls.
 */
#include "ColorSetting.h"

#include "Profile.h"
#include "WinAppBase.h"

#include <cstdint>
#include <cstdio>

namespace {

// The stored form: the signed decimal of the 32-bit value.
CString ColorText(COLORREF clr) {
    // Sixteen bytes hold the longest form, "-2147483648", and its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int32_t>(clr)));
    return CString(text);
}

} // namespace

CColorSetting::~CColorSetting() = default;

// Examples: "0x1F" gives 31, "017" gives 15, "-1" gives 0xFFFFFFFF, and "08" gives 0 because the
// octal loop stops at '8'. A null pointer gives 0.
COLORREF CColorSetting::ParseColorText(const char* pszText) {
    if (!pszText) return 0;
    const char* p = pszText;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') bNegative = *p++ == '-';
    std::uint32_t value = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2;; ++p) {
            unsigned d;
            if (*p >= '0' && *p <= '9')
                d = static_cast<unsigned>(*p - '0');
            else if (*p >= 'a' && *p <= 'f')
                d = static_cast<unsigned>(*p - 'a' + 10);
            else if (*p >= 'A' && *p <= 'F')
                d = static_cast<unsigned>(*p - 'A' + 10);
            else
                break;
            value = value * 16u + d;
        }
    } else if (p[0] == '0') {
        for (; *p >= '0' && *p <= '7'; ++p)
            value = value * 8u + static_cast<unsigned>(*p - '0');
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            value = value * 10u + static_cast<unsigned>(*p - '0');
    }
    // Negation in unsigned arithmetic keeps the wrap: "-16711680" comes back as 0xFF010000.
    return bNegative ? 0u - value : value;
}

BOOL CColorSetting::Load(const CString& strSection, const CString& strEntry, COLORREF* pColor, BYTE nRed,
                         BYTE nGreen, BYTE nBlue) {
    // The default goes through the same decimal text, so a missing entry parses back to exactly
    // RGB(r, g, b).
    const CString strDefault = ColorText(RGB(nRed, nGreen, nBlue));
    CString strText = AfxGetApp()->GetProfileString(strSection, strEntry, strDefault);
    *pColor = ParseColorText(strText);
    return TRUE;
}

BOOL CColorSetting::Load(const CString& strSection, const CString& strEntry, COLORREF* pColor, BYTE nRed,
                         BYTE nGreen, BYTE nBlue, const CString& strIniPath) {
    COLORREF clrDefault = RGB(nRed, nGreen, nBlue);
    return Load(strSection, strEntry, pColor, &clrDefault, strIniPath);
}

BOOL CColorSetting::Load(const CString& strSection, const CString& strEntry, COLORREF* pColor,
                         const COLORREF* pDefault) {
    *pColor = AfxGetApp()->GetProfileInt(strSection, strEntry, static_cast<int>(*pDefault));
    return TRUE;
}

BOOL CColorSetting::Load(const CString& strSection, const CString& strEntry, COLORREF* pColor,
                         const COLORREF* pDefault, const CString& strIniPath) {
    *pColor = GetPrivateProfileInt(strSection, strEntry, static_cast<int>(*pDefault), strIniPath);
    return TRUE;
}

BOOL CColorSetting::Save(const CString& strSection, const CString& strEntry, const COLORREF* pColor) {
    return AfxGetApp()->WriteProfileInt(strSection, strEntry, static_cast<int>(*pColor));
}

BOOL CColorSetting::Save(const CString& strSection, const CString& strEntry, const COLORREF* pColor,
                         const CString& strIniPath) {
    // ColorText gives the signed decimal, so values with the top bit set are written as negative
    // numbers.
    return WritePrivateProfileString(strSection, strEntry, ColorText(*pColor), strIniPath);
}
