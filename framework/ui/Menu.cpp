/*
 * Presents a menu resource as a CMenu for position lookups and popups. A CMenu points into the
 * item definitions that AfxFindMenu returns and copies none of them. Submenus are CMenu objects
 * made on first request and kept per position. TrackPopupMenu builds a QMenu from the items
 * through the main frame's shared actions and runs it. Then it either lets the actions fire,
 * returns the chosen id, or sends the choice along its owner's route.
 */
#include "Menu.h"

#include "CommandActions.h"
#include "FrameWnd.h"
#include "WinApp.h"
#include "Wnd.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

BOOL CMenu::LoadMenu(UINT nIDResource) {
    const CMenuDef* pDef = AfxFindMenu(nIDResource);
    if (!pDef) return FALSE;
    m_pItems = &pDef->items;
    m_pPopupDef = nullptr;
    // Cached submenus point into the old items, so they go with them.
    m_subMenus.clear();
    return TRUE;
}

UINT CMenu::GetMenuItemID(int nPos) const {
    if (!m_pItems || nPos < 0 || static_cast<size_t>(nPos) >= m_pItems->size()) return 0;
    const CMenuItemDef& item = (*m_pItems)[static_cast<size_t>(nPos)];
    // A popup gives (UINT)−1, a command its id, and any other kind or an out-of-range position 0.
    if (item.kind == CMenuItemDef::Kind::Popup) return static_cast<UINT>(-1);
    return item.kind == CMenuItemDef::Kind::Command ? item.nID : 0;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    if (!m_pItems || nPos < 0 || static_cast<size_t>(nPos) >= m_pItems->size()) return nullptr;
    const CMenuItemDef& item = (*m_pItems)[static_cast<size_t>(nPos)];
    if (item.kind != CMenuItemDef::Kind::Popup) return nullptr;
    // The cache grows to one slot per item on the first submenu request.
    if (m_subMenus.size() < m_pItems->size()) m_subMenus.resize(m_pItems->size());
    auto& pSub = m_subMenus[static_cast<size_t>(nPos)];
    if (!pSub) {
        pSub = std::make_unique<CMenu>();
        pSub->m_pPopupDef = &item;
        pSub->m_pItems = &item.items;
    }
    return pSub.get();
}

// Collects depth-first through submenus, so items in nested popups are held back as well.
static void CollectActions(QMenu* pMenu, QList<QAction*>& actions) {
    for (QAction* pAction : pMenu->actions()) {
        actions.append(pAction);
        if (pAction->menu()) CollectActions(pAction->menu(), actions);
    }
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    CFrameWnd* pMain = AfxGetMainFrame();
    if (!m_pItems || !pMain) return FALSE;
    auto* pOwner = dynamic_cast<CFrameWnd*>(pWnd);
    // The owner is pWnd when it is a frame and pWnd's frame otherwise; it is null without pWnd.
    if (!pOwner && pWnd) pOwner = pWnd->GetParentFrame();
    QWidget* pParent = pWnd && pWnd->GetWidget() ? pWnd->GetWidget() : pMain->GetWidget();
    // Owned here and deleted when the call returns.
    std::unique_ptr<QMenu> pMenu(pMain->BuildPopupMenu(*m_pItems, pParent));
    // The menu's items send their commands themselves (through the active window's route);
    // a popup of another window, or one that only returns the choice, holds them back.
    bool bHold = (nFlags & TPM_RETURNCMD) || (pOwner && pOwner != pMain && pMain->GetActiveFrame() != pOwner);
    QList<QAction*> actions;
    CollectActions(pMenu.get(), actions);
    // While they live, the blockers silence the actions' signals; exec still reports the chosen
    // action.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    if (bHold) {
        for (QAction* pAction : actions)
            blockers.push_back(std::make_unique<QSignalBlocker>(pAction));
    }
    QAction* pChosen = pMenu->exec(QPoint(x, y));
    // Signals resume before the choice is handled.
    blockers.clear();
    if (!pChosen) return FALSE;
    const UINT nID = AfxCommandOfAction(pChosen);
    // The id itself is returned; a chosen action without a command gives 0.
    if (nFlags & TPM_RETURNCMD) return static_cast<BOOL>(nID);
    // A held choice goes through the owner's route, then the main frame's.
    if (bHold && nID) pMain->SendPopupCommand(pOwner, nID);
    return TRUE;
}
