// CDC, CFont and CBrush: GDI-shaped drawing over QPainter. Text handed to a CDC is code page 932
// bytes (Shift_JIS), or UTF-8 while that encoding is selected; it is decoded for display, a byte
// that does not decode being drawn as U+FFFD.
// A new CDC draws opaque text cells (OPAQUE), black text on white, with the widget's font.
#pragma once

#include "StdIds.h"
#include "TextEncoding.h"
#include "UiTypes.h"
#include "WinTypes.h"

#include <memory>
#include <string>
#include <string_view>

class CString;
class QColor;
class QFont;
class QPainter;
class QString;

// A font made from a LOGFONT (see LogFontToQFont for the mapping). The LOGFONT is kept as given,
// face name included, even when another face draws it.
class CFont {
public:
    CFont() = default;
    // FALSE (and the font unchanged) when the description cannot make a font: a height or width
    // beyond 16,384 pixels or a negative weight.
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    // TRUE while the object holds a font.
    BOOL IsCreated() const { return m_bCreated; }
    // The LOGFONT the font was created from; FALSE when there is none.
    BOOL GetLogFont(LOGFONT* pLogFont) const;
    // The platform font; the default font while none is created.
    const QFont& GetQFont() const;

private:
    LOGFONT m_logFont{};
    std::shared_ptr<const QFont> m_pFont; // shared by copies: a font never changes once made
    bool m_bCreated = false;
};

class CBrush {
public:
    explicit CBrush(COLORREF crColor) : m_color(crColor) {}
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
};

class CDC {
public:
    // Draws with pPainter (which must stay active while the CDC is used); pDefaultFont is the
    // font selected at the start (the widget's font when null).
    explicit CDC(QPainter* pPainter, const QFont* pDefaultFont = nullptr);
    // No device until CreateCompatibleDC; until then every call does nothing and fails.
    CDC();
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this a memory device context compatible with the screen (pDC null): text is measured
    // in it as a window's paint measures it, and nothing drawn into it is shown. FALSE when it
    // already has a device.
    BOOL CreateCompatibleDC(CDC* pDC);

    // TRUE when drawing for a printer (OnDraw then runs for the printed page).
    BOOL IsPrinting() const { return m_bPrinting; }
    void SetPrinting(BOOL bPrinting) { m_bPrinting = bPrinting; }

    // Each returns the previous value.
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF SetTextColor(COLORREF crColor);
    int SetBkMode(int nBkMode); // OPAQUE or TRANSPARENT

    // How the text handed to the calls below is encoded (code page 932 at first); returns the
    // previous encoding.
    TextEncoding SetTextEncoding(TextEncoding encoding);
    TextEncoding GetTextEncoding() const { return m_encoding; }

    // Selects a font (null: the default font again; one not created: no change); returns the
    // previous one (null for the default font), so `SelectObject(pOld)` restores it.
    CFont* SelectObject(CFont* pFont);
    const QFont& GetCurrentQFont() const;
    BOOL GetTextMetrics(TEXTMETRIC* lpMetrics) const;
    // Width and height of text in the current font.
    CSize GetTextExtent(const char* lpszString, int nCount) const;

    // Draws one line of text with its cell's top-left corner at (x, y), in logical
    // coordinates: in OPAQUE mode the text's cell is first filled with the background colour.
    // Only as much of a long line as can reach the visible area is decoded and drawn.
    BOOL TextOut(int x, int y, const char* lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL TextOut(int x, int y, std::string_view bytes);
    // Draws text in lpRect (DT_CENTER, DT_VCENTER, DT_SINGLELINE, …); nCount -1 means
    // up to the terminator. Returns the text height.
    int DrawText(const char* lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    // Fills with a colour or a brush (the background colour is left as it was).
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    int FillRect(LPCRECT lpRect, CBrush* pBrush);

    // Where the logical origin lands on the device: logical (x, y) is drawn at device
    // (x + org.x, y + org.y). A scroll view's OnPrepareDC sets it to minus the scroll position.
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const { return m_ptViewportOrg; }
    // The visible area in logical coordinates.
    int GetClipBox(LPRECT lpRect) const;

private:
    struct Fonts;  // the current and the default font
    struct Memory; // a memory device context's image and painter
    std::unique_ptr<Fonts> m_pFonts;
    std::unique_ptr<Memory> m_pMemory;
    QPainter* m_pPainter = nullptr;
    CFont* m_pSelected = nullptr;
    COLORREF m_crBk = 0xFFFFFF;
    COLORREF m_crText = 0;
    int m_nBkMode = OPAQUE;
    bool m_bPrinting = false;
    TextEncoding m_encoding = TextEncoding::Cp932;
    CPoint m_ptViewportOrg;
};

// LOGFONT ↔ QFont. A negative lfHeight is the character height in pixels (em size), a positive
// one the cell height (ascent + descent), 0 the default size; weight, italic, underline,
// strike-out and fixed pitch carry over. A face that is not installed (such as "FixedSys") is drawn
// with a monospace font that has Japanese glyphs.
QFont LogFontToQFont(const LOGFONT& lf);
// The LOGFONT of a font chosen on this platform: lfHeight is minus its pixel height, the face is
// the family cut to 31 bytes at a character boundary; fields a QFont does not describe (width,
// escapement, orientation, character set, precision, quality) are taken from pBase when given,
// else 0 (character set SHIFTJIS_CHARSET).
LOGFONT QFontToLogFont(const QFont& font, const LOGFONT* pBase = nullptr);
// COLORREF (0x00BBGGRR) ↔ QColor.
QColor ColorrefToQColor(COLORREF clr);
COLORREF QColorToColorref(const QColor& color);
// Code page 932 bytes → Unicode for display (U+FFFD for bytes that do not decode).
QString AfxDecodeCp932(std::string_view bytes);
// Bytes in either encoding → Unicode for display, the same way.
QString AfxDecodeText(std::string_view bytes, TextEncoding encoding);
// Unicode → code page 932 ("?" for a character that has no code).
std::string AfxEncodeCp932(const QString& text);
