// The state of the keyboard and the mouse as key and mouse handlers ask for it, and the desktop's
// colours and metrics for drawing a selection.
#pragma once

#include "UiTypes.h"

// The state of a key while a key or mouse handler runs (as it was at that event), or now outside
// one: negative while the key is down. Answers VK_SHIFT, VK_CONTROL and VK_MENU; 0 for other keys.
SHORT GetKeyState(int nVirtKey);
// The time of the key or mouse event being handled, in milliseconds of the desktop's clock (only
// differences mean something).
LONG GetMessageTime();
// The longest time between the clicks of a double-click, milliseconds.
UINT GetDoubleClickTime();
// SM_CXDOUBLECLK and SM_CYDOUBLECLK; 0 for anything else.
int GetSystemMetrics(int nIndex);
// The desktop's colours: COLOR_HIGHLIGHT and COLOR_HIGHLIGHTTEXT for selected text, COLOR_WINDOW
// and COLOR_WINDOWTEXT for text; black for anything else.
COLORREF GetSysColor(int nIndex);
