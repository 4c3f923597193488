/*
 * Answers Windows-style input queries from Qt. CAfxInputScope makes the key or mouse event being
 * dispatched current for its lifetime and restores the outer one when it ends, so scopes nest.
 * GetKeyState and GetMessageTime read modifiers and time from that event, and outside any scope
 * fall back to the live keyboard state and the last event's time. Qt key codes are translated to
 * virtual keys, and a few system metrics and colours are read from Qt's style hints, style and
 * palette.
 */
#include "WinInput.h"

#include "Dc.h"
#include "InputScope.h"
#include "StdIds.h"

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>

namespace {

// The event that the running key or mouse handler was called for, and the time of the last one.
const QInputEvent* g_pEvent = nullptr;
// Kept after its scope ends, so GetMessageTime still has a time between events.
LONG g_nLastTime = 0;

} // namespace

// Scopes must end in reverse order of creation, as stack objects do, so each one restores the
// event that was current before it.
CAfxInputScope::CAfxInputScope(const QInputEvent& event) : m_pOuter(g_pEvent) {
    g_pEvent = &event;
    g_nLastTime = static_cast<LONG>(event.timestamp());
}

CAfxInputScope::~CAfxInputScope() {
    g_pEvent = m_pOuter;
}

// Qt's codes for A–Z and 0–9 equal the virtual-key codes and are returned unchanged. F-keys keep
// their offset: F5 gives VK_F1 + 4. Return and keypad Enter both give VK_RETURN. Anything else
// gives 0, which callers read as no key.
UINT AfxVirtualKey(int nQtKey) {
    if ((nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) || (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9))
        return static_cast<UINT>(nQtKey);
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(nQtKey - Qt::Key_F1);
    switch (nQtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

// Only Shift, Ctrl and Alt are known, and any other key reads 0. A held modifier gives a negative
// value, and toggle state is never reported.
SHORT GetKeyState(int nVirtKey) {
    const Qt::KeyboardModifiers modifiers =
        g_pEvent ? g_pEvent->modifiers() : QGuiApplication::queryKeyboardModifiers();
    Qt::KeyboardModifier modifier;
    switch (static_cast<UINT>(nVirtKey)) {
    case VK_SHIFT:
        modifier = Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        modifier = Qt::ControlModifier;
        break;
    case VK_MENU:
        modifier = Qt::AltModifier;
        break;
    default:
        return 0;
    }
    return modifiers.testFlag(modifier) ? SHORT(-128) : SHORT(0);
}

LONG GetMessageTime() {
    return g_pEvent ? static_cast<LONG>(g_pEvent->timestamp()) : g_nLastTime;
}

// The interval is in milliseconds, as Qt reports it.
UINT GetDoubleClickTime() {
    return static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        // Qt has a single distance, so it is used for both axes. Unlisted indexes give 0.
        return QGuiApplication::styleHints()->mouseDoubleClickDistance();
    case SM_CXVSCROLL:
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SM_CXEDGE:
        return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    default:
        return 0;
    }
}

COLORREF GetSysColor(int nIndex) {
    // Colours come from the active colour group. An unlisted index gives black.
    const QPalette palette = QGuiApplication::palette();
    switch (nIndex) {
    case COLOR_HIGHLIGHT:
        return QColorToColorref(palette.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
        return QColorToColorref(palette.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_WINDOW:
        return QColorToColorref(palette.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT:
        return QColorToColorref(palette.color(QPalette::Active, QPalette::Text));
    default:
        return RGB(0, 0, 0);
    }
}
