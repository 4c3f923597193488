// CMenu: a menu resource loaded for a popup menu. Its items are the program's shared command
// actions, so they are enabled and greyed by the same update handlers as the menu bar's.
#pragma once

#include "Resources.h"
#include "UiTypes.h"

#include <memory>

class CWnd;
class QMenu;

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Loads menu resource nIDResource; FALSE when the table has no such menu.
    BOOL LoadMenu(UINT nIDResource);
    // The popup at position nPos of this menu (owned by this CMenu), or null.
    CMenu* GetSubMenu(int nPos) const;
    // The command id at nPos: 0 for a separator, (UINT)-1 for a popup.
    UINT GetMenuItemID(int nPos) const;

    // Shows this popup with its top-left corner at (x, y) in screen coordinates and waits until it
    // closes. The chosen command is routed as a command from pWnd's frame (for a view's MDI child
    // frame: the view, its document, the child frame, the main frame, the application), after its
    // update has been checked. With TPM_RETURNCMD nothing is sent and the id is returned.
    // Returns the chosen id (TPM_RETURNCMD), else TRUE when something was chosen.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

private:
    const CMenuItemDef* m_pPopupDef = nullptr; // set for submenus
    const std::vector<CMenuItemDef>* m_pItems = nullptr;
    mutable std::vector<std::unique_ptr<CMenu>> m_subMenus;
};
