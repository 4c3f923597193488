// The keyboard's lock indicators from the X keyboard extension, on X11 only.
#include "KeyboardState.h"

#include <QGuiApplication>

#if defined(VUX_HAVE_XKB)
#include <QtGui/qguiapplication_platform.h>
// After Qt: Xlib defines macros that clash with Qt's names.
#include <X11/XKBlib.h>
#endif

BOOL AfxQueryKeyboardState(AfxKeyboardState* pState) {
    *pState = AfxKeyboardState{};
#if defined(VUX_HAVE_XKB)
    auto* pApp = qGuiApp;
    if (!pApp || QGuiApplication::platformName() != QLatin1String("xcb")) return FALSE;
    auto* pX11 = pApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* pDisplay = pX11 ? pX11->display() : nullptr;
    if (!pDisplay) return FALSE;
    auto named = [pDisplay](const char* pszName) {
        Atom atom = XInternAtom(pDisplay, pszName, True);
        Bool bOn = False;
        if (atom == 0 || !XkbGetNamedIndicator(pDisplay, atom, nullptr, &bOn, nullptr, nullptr)) return false;
        return bOn != False;
    };
    pState->bCaps = named("Caps Lock");
    pState->bNum = named("Num Lock");
    pState->bScroll = named("Scroll Lock");
    pState->bKana = named("Kana");
    return TRUE;
#else
    return FALSE;
#endif
}
