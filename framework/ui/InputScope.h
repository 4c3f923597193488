// Key and mouse events as the framework's handlers see them; for the framework's own sources.
#pragma once

#include "WinTypes.h"

class QInputEvent;

// While it lives, GetKeyState and GetMessageTime answer for this key or mouse event.
class CAfxInputScope {
public:
    explicit CAfxInputScope(const QInputEvent& event);
    ~CAfxInputScope();
    CAfxInputScope(const CAfxInputScope&) = delete;
    CAfxInputScope& operator=(const CAfxInputScope&) = delete;

private:
    const QInputEvent* m_pOuter;
};

// The virtual-key code of a Qt key, 0 for keys that have none here.
UINT AfxVirtualKey(int nQtKey);
