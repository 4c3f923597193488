/*
 * Bridges Windows-style font, colour, text and drawing calls onto Qt. LOGFONT and COLORREF values
 * convert to QFont and QColor and back, and byte strings decode from CP932 or UTF-8. CFont keeps
 * the LOGFONT it was given beside the QFont built from it. CDC draws through a QPainter, either
 * the caller's or one it owns on a 1×1 image after CreateCompatibleDC, and applies its own
 * colours, background mode, encoding, selected font and viewport origin to each drawing call.
 */
#include "Dc.h"

#include "CString.h"
#include "Cp932.h"
#include "UnicodeText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr LONG kMaxFontPixels = 16384;

QString FaceName(const LOGFONT& lf) {
    // lfFaceName need not be terminated, so the length stops at LF_FACESIZE bytes.
    size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
    return QString::fromUtf8(lf.lfFaceName, static_cast<qsizetype>(n));
}

// A monospace family with Japanese glyphs, for faces that are not installed.
QString JapaneseMonospaceFamily() {
    // Computed once per process: the first listed family installed, matched case-insensitively,
    // else the system fixed font; fonts installed later are not seen.
    static const QString s_family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* candidate : {"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "TakaoGothic",
                                      "IPAexGothic", "Noto Sans CJK JP"}) {
            QString name = QString::fromUtf8(candidate);
            if (families.contains(name, Qt::CaseInsensitive)) return name;
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return s_family;
}

bool IsInstalled(const QString& family) {
    // An empty face counts as not installed and so falls back too.
    return !family.isEmpty() && QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

qreal ScreenDpiY() {
    QScreen* pScreen = QGuiApplication::primaryScreen();
    return pScreen ? pScreen->logicalDotsPerInchY() : 96.0;
}

int Clamp(long long v) {
    // A 64-bit coordinate sum is pulled back into int range: x = INT_MAX with an origin of 10
    // gives 0x3FFFFFFF instead of wrapping.
    return static_cast<int>(std::clamp<long long>(v, -0x3FFFFFFF, 0x3FFFFFFF));
}
} // namespace

QFont LogFontToQFont(const LOGFONT& lf) {
    QFont font;
    QString face = FaceName(lf);
    // LOGFONT keeps the pitch in the low two bits and the family in the high four; fixed pitch or
    // the modern family asks for monospace.
    bool bFixed = (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
    if (IsInstalled(face)) {
        font.setFamily(face);
    } else {
        // A face that is not installed falls back to the Japanese monospace family and is then
        // treated as fixed pitch.
        font.setFamily(JapaneseMonospaceFamily());
        bFixed = true;
    }
    if (bFixed) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    // Weight 0 keeps Qt's default; other weights are clamped to 1–1000 and used on Qt's scale, so
    // 700 stays 700.
    if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfHeight < 0) {
        // A negative height is the character height: −16 gives 16 pixels, capped at
        // kMaxFontPixels.
        font.setPixelSize(
            static_cast<int>(std::min<long long>(-static_cast<long long>(lf.lfHeight), kMaxFontPixels)));
    } else if (lf.lfHeight > 0) {
        // A cell height: find the character size whose line height matches it.
        int nCell = static_cast<int>(std::min<LONG>(lf.lfHeight, kMaxFontPixels));
        font.setPixelSize(nCell);
        int nHeight = QFontMetrics(font).height();
        if (nHeight > 0 && nHeight != nCell) {
            // Scales by the ratio of wanted to actual line height, then steps down until the line
            // fits: a cell of 20 with a line height of 24 starts at round(20·20/24) = 17 pixels.
            int nPixels =
                std::max(1, static_cast<int>(std::lround(static_cast<double>(nCell) * nCell / nHeight)));
            font.setPixelSize(nPixels);
            while (nPixels > 1 && QFontMetrics(font).height() > nCell)
                font.setPixelSize(--nPixels);
        }
    }
    // Width 0 keeps the natural width; otherwise stretch is the width as a percentage of the
    // average: 5 against an average of 10 gives 50.
    if (lf.lfWidth > 0) {
        int nAverage = QFontMetrics(font).averageCharWidth();
        if (nAverage > 0)
            font.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * lf.lfWidth / nAverage)), 1, 4000));
    }
    return font;
}

LOGFONT QFontToLogFont(const QFont& font, const LOGFONT* pBase) {
    LOGFONT lf{};
    if (pBase) {
        // Starting from pBase keeps the fields Qt has no value for; without it the charset is
        // Shift-JIS.
        lf = *pBase;
    } else {
        lf.lfCharSet = SHIFTJIS_CHARSET;
    }
    int nPixels = font.pixelSize();
    // A point-sized font converts at the screen's dpi: 12 pt at 96 dpi gives 16 pixels, stored as
    // −16, a character height.
    if (nPixels <= 0) nPixels = static_cast<int>(std::lround(font.pointSizeF() * ScreenDpiY() / 72.0));
    lf.lfHeight = -std::max(1, nPixels);
    lf.lfWeight = static_cast<LONG>(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    bool bFixed = font.fixedPitch() || QFontInfo(font).fixedPitch();
    // Pitch bits are replaced and family bits kept; fixed pitch with no family gets FF_MODERN, so
    // LogFontToQFont reads it back as fixed.
    lf.lfPitchAndFamily =
        static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | (bFixed ? FIXED_PITCH : VARIABLE_PITCH));
    if (bFixed && (lf.lfPitchAndFamily & 0xF0) == 0) lf.lfPitchAndFamily |= FF_MODERN;
    // The face: at most 31 bytes, cut before a UTF-8 continuation byte.
    QByteArray face = font.family().toUtf8();
    size_t n = std::min<size_t>(static_cast<size_t>(face.size()), LF_FACESIZE - 1);
    // When the face is longer, back up while the first dropped byte is a continuation byte, so its
    // whole character is dropped.
    while (n > 0 && n < static_cast<size_t>(face.size()) &&
           (static_cast<unsigned char>(face[static_cast<qsizetype>(n)]) & 0xC0) == 0x80)
        --n;
    // Zeroing first leaves a terminating zero after the copied bytes.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, face.constData(), n);
    return lf;
}

QColor ColorrefToQColor(COLORREF clr) {
    return QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

COLORREF QColorToColorref(const QColor& color) {
    QColor rgb = color.toRgb();
    return RGB(static_cast<BYTE>(rgb.red()), static_cast<BYTE>(rgb.green()), static_cast<BYTE>(rgb.blue()));
}

QString AfxDecodeCp932(std::string_view bytes) {
    std::u16string text = Cp932ToUtf16(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString AfxDecodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Cp932) return AfxDecodeCp932(bytes);
    std::u16string text = Utf16FromUtf8(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::string AfxEncodeCp932(const QString& text) {
    return Cp932FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<size_t>(text.size())));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    if (!lpLogFont) return FALSE;
    // A rejected LOGFONT returns FALSE and leaves any earlier font in place.
    if (std::llabs(static_cast<long long>(lpLogFont->lfHeight)) > kMaxFontPixels || lpLogFont->lfWidth < 0 ||
        lpLogFont->lfWidth > kMaxFontPixels || lpLogFont->lfWeight < 0)
        return FALSE;
    m_logFont = *lpLogFont;
    m_pFont = std::make_shared<const QFont>(LogFontToQFont(*lpLogFont));
    m_bCreated = true;
    return TRUE;
}

BOOL CFont::GetLogFont(LOGFONT* pLogFont) const {
    // Hands back the LOGFONT as given, not what Qt matched.
    if (!m_bCreated || !pLogFont) return FALSE;
    *pLogFont = m_logFont;
    return TRUE;
}

const QFont& CFont::GetQFont() const {
    static const QFont* const s_pDefault = new QFont; // never destroyed: it may outlive the application
    return m_pFont ? *m_pFont : *s_pDefault;
}

struct CDC::Fonts {
    QFont current;
    QFont standard; // selected by SelectObject(nullptr)
};

struct CDC::Memory {
    // The painter is begun on this image in CreateCompatibleDC, so measurements use an image
    // device.
    QImage image{1, 1, QImage::Format_RGB32};
    QPainter painter;
};

CDC::CDC(QPainter* pPainter, const QFont* pDefaultFont)
    : m_pFonts(std::make_unique<Fonts>()), m_pPainter(pPainter) {
    // The standard font is the given one, else the painter's widget font, else Qt's default;
    // pPainter must not be null.
    if (pDefaultFont) {
        m_pFonts->standard = *pDefaultFont;
    } else if (auto* pWidget = dynamic_cast<QWidget*>(pPainter->device())) {
        m_pFonts->standard = pWidget->font();
    }
    m_pFonts->current = m_pFonts->standard;
    m_pPainter->setFont(m_pFonts->current);
}

CDC::CDC() : m_pFonts(std::make_unique<Fonts>()) {}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
    // Only a context with no painter can become a memory context; the argument is not used.
    if (m_pPainter) return FALSE;
    m_pMemory = std::make_unique<Memory>();
    m_pMemory->painter.begin(&m_pMemory->image);
    m_pPainter = &m_pMemory->painter;
    m_pPainter->setFont(m_pFonts->current);
    return TRUE;
}

const QFont& CDC::GetCurrentQFont() const {
    return m_pFonts->current;
}

COLORREF CDC::SetBkColor(COLORREF crColor) {
    COLORREF old = m_crBk;
    m_crBk = crColor;
    return old;
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
    COLORREF old = m_crText;
    m_crText = crColor;
    return old;
}

TextEncoding CDC::SetTextEncoding(TextEncoding encoding) {
    const TextEncoding old = m_encoding;
    m_encoding = encoding;
    return old;
}

int CDC::SetBkMode(int nBkMode) {
    int old = m_nBkMode;
    m_nBkMode = nBkMode == TRANSPARENT ? TRANSPARENT : OPAQUE;
    return old;
}

CFont* CDC::SelectObject(CFont* pFont) {
    CFont* pOld = m_pSelected;
    // Null restores the standard font; the return value is null when the standard font was in use.
    if (!pFont) {
        m_pSelected = nullptr;
        m_pFonts->current = m_pFonts->standard;
    } else if (pFont->IsCreated()) {
        m_pSelected = pFont;
        m_pFonts->current = pFont->GetQFont();
    } else {
        return pOld;
    }
    // Without a painter the selection is still recorded and is applied when CreateCompatibleDC
    // begins one.
    if (m_pPainter) m_pPainter->setFont(m_pFonts->current);
    return pOld;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const {
    if (!lpMetrics || !m_pPainter) return FALSE;
    QFontMetrics fm(m_pFonts->current, m_pPainter->device());
    int nPixels = QFontInfo(m_pFonts->current).pixelSize();
    lpMetrics->tmHeight = fm.height();
    lpMetrics->tmAscent = fm.ascent();
    lpMetrics->tmDescent = fm.descent();
    // Internal leading is line height minus character pixel size: 19 and 16 give 3.
    lpMetrics->tmInternalLeading = std::max(0, fm.height() - nPixels);
    lpMetrics->tmExternalLeading = std::max(0, fm.leading());
    lpMetrics->tmAveCharWidth = fm.averageCharWidth();
    lpMetrics->tmMaxCharWidth = fm.maxWidth();
    return TRUE;
}

CSize CDC::GetTextExtent(const char* lpszString, int nCount) const {
    if (!m_pPainter) return CSize();
    QFontMetrics fm(m_pFonts->current, m_pPainter->device());
    // Decoded with the context's encoding so the width matches what TextOut draws; a negative
    // count measures nothing, yet the height is still the line height.
    QString text =
        AfxDecodeText(std::string_view(lpszString, static_cast<size_t>(std::max(0, nCount))), m_encoding);
    return CSize(fm.horizontalAdvance(text), fm.height());
}

BOOL CDC::TextOut(int x, int y, const char* lpszString, int nCount) {
    return TextOut(x, y, std::string_view(lpszString, static_cast<size_t>(std::max(0, nCount))));
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    return TextOut(x, y, str.View());
}

BOOL CDC::TextOut(int x, int y, std::string_view bytes) {
    if (!m_pPainter) return FALSE;
    int devX = Clamp(static_cast<long long>(x) + m_ptViewportOrg.x);
    int devY = Clamp(static_cast<long long>(y) + m_ptViewportOrg.y);
    QFontMetrics fm(m_pFonts->current, m_pPainter->device());
    QPaintDevice* pDevice = m_pPainter->device();
    int nDeviceWidth = pDevice ? pDevice->width() : 0;
    int nDeviceHeight = pDevice ? pDevice->height() : 0;
    // A line wholly below, above or right of the device draws nothing and still counts as success.
    if (devY >= nDeviceHeight || devY + fm.height() <= 0 || devX >= nDeviceWidth) return TRUE;
    // Every character drawn takes at least a pixel and at most two bytes (four in UTF-8): more
    // than that cannot reach the right edge, so a long line is not decoded beyond it.
    const long long nBytesPerChar = m_encoding == TextEncoding::Cp932 ? 2 : 4;
    // Width 800, x at 100, CP932: 2·700 + 8 = 1408 bytes are kept.
    long long nVisible = nBytesPerChar * (static_cast<long long>(nDeviceWidth) - devX) + 8;
    if (bytes.size() > static_cast<unsigned long long>(nVisible))
        bytes = bytes.substr(0, static_cast<size_t>(nVisible));
    QString text = AfxDecodeText(bytes, m_encoding);
    // An opaque background covers only the text's own width and line height.
    if (m_nBkMode == OPAQUE) {
        int nWidth = fm.horizontalAdvance(text);
        m_pPainter->fillRect(QRect(devX, devY, nWidth, fm.height()), ColorrefToQColor(m_crBk));
    }
    m_pPainter->setPen(ColorrefToQColor(m_crText));
    // y is the top of the line, so the baseline sits ascent pixels below it.
    m_pPainter->drawText(QPoint(devX, devY + fm.ascent()), text);
    return TRUE;
}

int CDC::DrawText(const char* lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    if (!lpszString || !lpRect || !m_pPainter) return 0;
    size_t n = nCount < 0 ? std::strlen(lpszString) : static_cast<size_t>(nCount);
    QString text = AfxDecodeText(std::string_view(lpszString, n), m_encoding);
    QRect rc(Clamp(static_cast<long long>(lpRect->left) + m_ptViewportOrg.x),
             Clamp(static_cast<long long>(lpRect->top) + m_ptViewportOrg.y), lpRect->right - lpRect->left,
             lpRect->bottom - lpRect->top);
    int flags = 0;
    if (nFormat & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical placement applies only to single lines; multi-line text wraps at words from the
    // top, and DT_VCENTER and DT_BOTTOM have no effect.
    if (nFormat & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (nFormat & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (nFormat & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    }
    // The bounds of the laid-out text: the opaque fill covers only these, and their height is the
    // return value.
    QRect bounds = m_pPainter->boundingRect(rc, flags, text);
    if (m_nBkMode == OPAQUE) m_pPainter->fillRect(bounds, ColorrefToQColor(m_crBk));
    m_pPainter->setPen(ColorrefToQColor(m_crText));
    m_pPainter->drawText(rc, flags, text);
    return bounds.height();
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    FillSolidRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    if (!m_pPainter) return;
    m_pPainter->fillRect(QRect(Clamp(static_cast<long long>(x) + m_ptViewportOrg.x),
                               Clamp(static_cast<long long>(y) + m_ptViewportOrg.y), cx, cy),
                         ColorrefToQColor(clr));
}

int CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    if (!lpRect || !pBrush) return 0;
    FillSolidRect(lpRect, pBrush->GetColor());
    return 1;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old = m_ptViewportOrg;
    m_ptViewportOrg = CPoint(x, y);
    return old;
}

int CDC::GetClipBox(LPRECT lpRect) const {
    // lpRect must not be null; without a painter the box is empty and 0 is returned.
    if (!m_pPainter) {
        *lpRect = RECT{0, 0, 0, 0};
        return 0;
    }
    QPaintDevice* pDevice = m_pPainter->device();
    // The device area, cut to the clip when there is one, mapped back to logical coordinates:
    // origin (10, 20) on an 800×600 device without clip gives (−10, −20, 790, 580).
    QRect rc = pDevice ? QRect(0, 0, pDevice->width(), pDevice->height()) : QRect();
    if (m_pPainter->hasClipping()) rc = rc.intersected(m_pPainter->clipBoundingRect().toAlignedRect());
    lpRect->left = rc.left() - m_ptViewportOrg.x;
    lpRect->top = rc.top() - m_ptViewportOrg.y;
    lpRect->right = rc.left() + rc.width() - m_ptViewportOrg.x;
    lpRect->bottom = rc.top() + rc.height() - m_ptViewportOrg.y;
    return 1;
}
