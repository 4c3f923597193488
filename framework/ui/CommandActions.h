// CCommandActions: the action builder of a frame. One shared Qt action per command id that any
// menu, tool bar or accelerator table names, so menus, tool bar and keys cannot drift apart; the
// menu bars and popup menus built on them from the resource tables; their enabled and checked
// states from the frame's update route. A menu item whose caption differs from the shared action's,
// or that stays greyed whatever the update handlers say, is an alias of its own that follows the
// shared action's state.
#pragma once

#include "WinTypes.h"

#include <map>
#include <memory>
#include <vector>

class CCmdUI;
class CFrameWnd;
struct CMenuItemDef;
class QAction;
class QMenu;
class QWidget;

class CCommandActions {
public:
    explicit CCommandActions(CFrameWnd* pFrame);
    ~CCommandActions();
    CCommandActions(const CCommandActions&) = delete;
    CCommandActions& operator=(const CCommandActions&) = delete;

    // Makes the shared action of every command of the resource tables, and gives the commands of
    // accelerator table nIDAccel their keys. The frame's main window must exist.
    void CreateActions(UINT nIDAccel);
    // The shared action of nID, made on first use; null for id 0 or before the frame has a window.
    QAction* Ensure(UINT nID);
    // The shared action of nID, null when none was made.
    QAction* Find(UINT nID) const;

    // Shows the menu bar of menu resource nIDMenu, built on first use; nothing when it is already
    // shown or missing.
    void SetMenuBar(UINT nIDMenu);
    // A menu of resource items whose commands are the shared actions (owned by pParent).
    QMenu* BuildPopupMenu(const std::vector<CMenuItemDef>& items, QWidget* pParent);

    // Brings every shared action and its aliases up to date through the frame's update route.
    void UpdateStates();
    // Runs UpdateStates once control returns to the event loop: a burst of requests costs one.
    void RequestUpdate();

private:
    QAction* MenuActionFor(const CMenuItemDef& item, QMenu* pMenu);
    void FillMenu(QMenu* pMenu, const std::vector<CMenuItemDef>& items);
    void ConnectMenu(QMenu* pMenu);
    // A menu is about to open: every state up to date, the recent files and the window list filled.
    void OnMenuAboutToShow(QMenu* pMenu);
    // The recent files stand in place of the menu's greyed placeholder, which shows only while
    // there are none.
    void UpdateRecentFileItems(QMenu* pMenu);
    // The status bar shows the prompt of the item under the pointer.
    void OnMenuHovered(QAction* pAction);
    void OnMenuAboutToHide();
    static void ApplyState(QAction* pAction, const CCmdUI& ui);

    CFrameWnd* m_pFrame;
    struct Actions; // the shared actions and the aliases, followed by Qt pointers
    std::unique_ptr<Actions> m_pActions;
    std::map<UINT, std::vector<QMenu*>> m_menuBars; // the top-level popups of each menu resource
    UINT m_nCurrentMenu = 0;
    bool m_bUpdatePending = false;
};

// The command id that a menu item or shared action sends, 0 for none.
UINT AfxCommandOfAction(const QAction* pAction);
