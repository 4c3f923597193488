// The keyboard's lock indicators, as the window system reports them (the status bar's panes).
#pragma once

#include "WinTypes.h"

struct AfxKeyboardState {
    bool bCaps = false;
    bool bNum = false;
    bool bScroll = false;
    bool bKana = false;
};

// TRUE and the states when the window system reports them (the X keyboard extension on X11);
// FALSE, all off, elsewhere.
BOOL AfxQueryKeyboardState(AfxKeyboardState* pState);
