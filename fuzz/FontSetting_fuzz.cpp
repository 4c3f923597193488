// The setting classes' text scanners on arbitrary text: the font text scanner, the face-name cut
// and the colour reader (checked against the C library's strtoll).
#include "ColorSetting.h"
#include "FontSetting.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The scanners see the text up to its first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* psz = text.c_str();

    // Font text: at most fourteen numbers; the formatted result scans back to the same font.
    LOGFONT lf;
    std::memset(&lf, size ? data[0] : 0, sizeof lf);
    LONG lExtra = 0;
    const int n = CFontSetting::ScanFontText(psz, &lf, &lExtra);
    if (n < 0 || n > 14) std::abort();
    const CString formatted = CFontSetting::FormatFontText(&lf, lExtra);
    LOGFONT back;
    std::memcpy(&back, &lf, sizeof back);
    std::memset(&back, 0, offsetof(LOGFONT, lfFaceName));
    LONG lBack = 0;
    if (CFontSetting::ScanFontText(formatted, &back, &lBack) != 14) std::abort();
    if (std::memcmp(&back, &lf, sizeof lf) != 0 || lBack != lExtra) std::abort();

    // Face name: a prefix of at most 31 bytes, never ending inside a UTF-8 sequence it could keep.
    CFontSetting::SetFaceName(&lf, psz);
    const size_t len = std::strlen(psz);
    const size_t cut = ::strnlen(lf.lfFaceName, LF_FACESIZE);
    if (cut > LF_FACESIZE - 1 || std::memcmp(lf.lfFaceName, psz, cut) != 0) std::abort();
    if (cut < len && cut > 0 && (static_cast<unsigned char>(psz[cut]) & 0xC0u) == 0x80u) std::abort();
    if (cut < len && cut + 3 < LF_FACESIZE - 1) {
        // Backed up by more than a character's continuation bytes: only for text that is not UTF-8.
        bool bAllContinuation = true;
        for (size_t i = cut + 1; i < LF_FACESIZE; ++i)
            if ((static_cast<unsigned char>(psz[i]) & 0xC0u) != 0x80u) bAllContinuation = false;
        if (!bAllContinuation) std::abort();
    }

    // Colour text agrees with strtoll wherever that does not overflow.
    errno = 0;
    const long long ref = std::strtoll(psz, nullptr, 0);
    const auto expected = static_cast<COLORREF>(static_cast<unsigned long long>(ref));
    if (errno == 0 && CColorSetting::ParseColorText(psz) != expected) std::abort();
    return 0;
}
