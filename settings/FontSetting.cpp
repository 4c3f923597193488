/*
 * Moves a LOGFONT and one extra 32-bit value between memory and the sixteen-number font text and
 * face name kept in the profile or an INI file. Loading reads both strings through LoadFrom;
 * ScanFontText then fills the numeric fields through ScanNumber, and SetFaceName copies the face.
 * Saving formats the text with FormatFontText and takes the face through FaceNameOf. It then
 * writes both keys inside a CProfileTransaction or CProfileBatch, and the result of Commit is the
 * return value. Nothing is kept between calls.
 */
#include "FontSetting.h"

#include "Profile.h"
#include "ProfileKeys.h"
#include "WinAppBase.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One "%d": white space, a sign, at least one digit; the value wraps to 32 bits.
bool ScanNumber(const char*& p, std::uint32_t& value) {
    const char* s = p;
    while (IsSpace(*s))
        ++s;
    bool bNegative = false;
    if (*s == '+' || *s == '-') bNegative = *s++ == '-';
    // When no digit follows the optional space and sign, the call fails with p left unmoved, so a
    // stray "-" or a letter ends the scan.
    if (*s < '0' || *s > '9') return false;
    std::uint32_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        v = v * 10u + static_cast<std::uint32_t>(*s - '0');
    // Unsigned arithmetic wraps instead of overflowing: "4294967297" gives 1.
    value = bNegative ? 0u - v : v;
    p = s;
    return true;
}

// The face name as stored: at most 31 bytes, even when the caller's buffer lacks its terminator.
const char* FaceNameOf(const LOGFONT* pLogFont, char (&face)[LF_FACESIZE]) {
    // face[n] is at most face[31], the last byte of the array.
    size_t n = ::strnlen(pLogFont->lfFaceName, LF_FACESIZE - 1);
    std::memcpy(face, pLogFont->lfFaceName, n);
    face[n] = '\0';
    return face;
}

// Load from the profile, or from the INI file *pIniPath (each value read into a 260-byte buffer).
BOOL LoadFrom(const CString& strSection, const CString& strPrefix, LOGFONT* pLogFont, LONG* plExtra,
              const CString* pIniPath) {
    const CProfileFontKey& def = VuxProfile::DisplayFont;
    CString strFontKey = strPrefix + CString("Font");
    CString strFaceKey = strPrefix + CString("FontFace");
    CString strText, strFace;
    if (pIniPath) {
        char buf[260];
        // Both reads share one buffer; the text is copied into strText before the face read
        // overwrites it.
        GetPrivateProfileString(strSection, strFontKey, def.pszDefaultText, buf, sizeof buf, *pIniPath);
        strText = buf;
        if (strText.IsEmpty()) return FALSE;
        GetPrivateProfileString(strSection, strFaceKey, def.pszDefaultFace, buf, sizeof buf, *pIniPath);
        strFace = buf;
    } else {
        CWinAppBase* pApp = AfxGetApp();
        strText = pApp->GetProfileString(strSection, strFontKey, def.pszDefaultText);
        if (strText.IsEmpty()) return FALSE;
        strFace = pApp->GetProfileString(strSection, strFaceKey, def.pszDefaultFace);
    }
    CFontSetting::ScanFontText(strText, pLogFont, plExtra);
    CFontSetting::SetFaceName(pLogFont, strFace);
    return TRUE;
}

} // namespace

CFontSetting::~CFontSetting() = default;

int CFontSetting::ScanFontText(const char* pszText, LOGFONT* pLogFont, LONG* plExtra) {
    if (!pszText || !pLogFont) return 0;
    // Field order of the stored text: indexes 0 to 4 go to these fields, 5 to 12 go to the byte
    // fields, and 13 goes to *plExtra.
    LONG* longs[] = {&pLogFont->lfHeight, &pLogFont->lfWidth, &pLogFont->lfEscapement,
                     &pLogFont->lfOrientation, &pLogFont->lfWeight};
    BYTE* bytes[] = {&pLogFont->lfItalic,  &pLogFont->lfUnderline,     &pLogFont->lfStrikeOut,
                     &pLogFont->lfCharSet, &pLogFont->lfOutPrecision,  &pLogFont->lfClipPrecision,
                     &pLogFont->lfQuality, &pLogFont->lfPitchAndFamily};
    const char* p = pszText;
    int nCount = 0;
    std::uint32_t value = 0;
    // Example: "-16 0 0 0 700 256" sets the five LONGs, sets lfItalic to 0 (256 & 0xFF) and
    // returns 6; the other fields keep their values. Without plExtra the fourteenth number is
    // still counted.
    for (; nCount < 14 && ScanNumber(p, value); ++nCount) {
        if (nCount < 5)
            *longs[nCount] = static_cast<LONG>(value);
        else if (nCount < 13)
            *bytes[nCount - 5] = static_cast<BYTE>(value & 0xFFu);
        else if (plExtra)
            *plExtra = static_cast<LONG>(value);
    }
    return nCount;
}

CString CFontSetting::FormatFontText(const LOGFONT* pLogFont, LONG lExtra) {
    char text[256];
    const LOGFONT& lf = *pLogFont;
    // Sixteen fields of at most eleven characters each, plus the spaces, fit in 256 bytes. The
    // last two fields are always 0, and ScanFontText stops before them.
    std::snprintf(text, sizeof text, "%d %d %d %d %d %u %u %u %u %u %u %u %u %d 0 0",
                  static_cast<int>(lf.lfHeight), static_cast<int>(lf.lfWidth),
                  static_cast<int>(lf.lfEscapement), static_cast<int>(lf.lfOrientation),
                  static_cast<int>(lf.lfWeight), unsigned{lf.lfItalic}, unsigned{lf.lfUnderline},
                  unsigned{lf.lfStrikeOut}, unsigned{lf.lfCharSet}, unsigned{lf.lfOutPrecision},
                  unsigned{lf.lfClipPrecision}, unsigned{lf.lfQuality}, unsigned{lf.lfPitchAndFamily},
                  static_cast<int>(lExtra));
    return CString(text);
}

void CFontSetting::SetFaceName(LOGFONT* pLogFont, const char* pszFace) {
    if (!pLogFont) return;
    size_t n = pszFace ? std::strlen(pszFace) : 0;
    // Worked case: 30 ASCII bytes, then a three-byte character at bytes 30 to 32. pszFace[31] is a
    // continuation byte, so n drops to 30, where the lead byte stops the loop, and 30 bytes are
    // copied.
    if (n > LF_FACESIZE - 1) {
        n = LF_FACESIZE - 1;
        // Do not split a UTF-8 character: back up over the continuation bytes of the one cut.
        while (n > 0 && (static_cast<unsigned char>(pszFace[n]) & 0xC0u) == 0x80u)
            --n;
    }
    // Zero-filling the whole array terminates the name and clears whatever a longer old name left
    // behind.
    std::memset(pLogFont->lfFaceName, 0, LF_FACESIZE);
    if (n) std::memcpy(pLogFont->lfFaceName, pszFace, n);
}

BOOL CFontSetting::Load(const CString& strSection, const CString& strPrefix, LOGFONT* pLogFont,
                        LONG* plExtra) {
    return LoadFrom(strSection, strPrefix, pLogFont, plExtra, nullptr);
}

BOOL CFontSetting::Load(const CString& strSection, const CString& strPrefix, LOGFONT* pLogFont, LONG* plExtra,
                        const CString& strIniPath) {
    return LoadFrom(strSection, strPrefix, pLogFont, plExtra, strIniPath.IsEmpty() ? nullptr : &strIniPath);
}

BOOL CFontSetting::Save(const CString& strSection, const CString& strPrefix, const LOGFONT* pLogFont,
                        const LONG* plExtra) {
    char face[LF_FACESIZE];
    // A null plExtra stores 0 as the extra value.
    CString strText = FormatFontText(pLogFont, plExtra ? *plExtra : 0);
    // Both keys in one replacement of the file (or in the caller's open transaction).
    CProfileTransaction tx;
    CWinAppBase* pApp = AfxGetApp();
    pApp->WriteProfileString(strSection, strPrefix + CString("Font"), strText);
    pApp->WriteProfileString(strSection, strPrefix + CString("FontFace"), FaceNameOf(pLogFont, face));
    return tx.Commit();
}

BOOL CFontSetting::Save(const CString& strSection, const CString& strPrefix, const LOGFONT* pLogFont,
                        const LONG* plExtra, const CString& strIniPath) {
    if (strIniPath.IsEmpty()) return Save(strSection, strPrefix, pLogFont, plExtra);
    char face[LF_FACESIZE];
    // Both writes go into the batch for strIniPath, and the result of Commit is the return value.
    CProfileBatch batch(strIniPath);
    const CString strText = FormatFontText(pLogFont, plExtra ? *plExtra : 0);
    batch.WriteString(strSection, strPrefix + CString("Font"), strText);
    batch.WriteString(strSection, strPrefix + CString("FontFace"), FaceNameOf(pLogFont, face));
    return batch.Commit();
}
