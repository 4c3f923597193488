/*
 * Turns the resource tables' menus and accelerator tables into Qt actions and menus for one frame.
 * Ensure makes the one shared action of a command id, tags it with the id and wires it to the
 * frame's SendCommand. FillMenu and SetMenuBar place these actions, or aliases for items with
 * another caption or fixed grey, into menus. Opening a menu runs UpdateStates, which asks the
 * frame for each shared action's state and copies it onto its aliases. Hover and hide handlers
 * drive the frame's status text.
 */
#include "CommandActions.h"

#include "CmdTarget.h"
#include "FrameWnd.h"
#include "Resources.h"
#include "StdIds.h"
#include "WinApp.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
// Holds the command id on each shared action and alias; actions without it give 0 from
// AfxCommandOfAction.
constexpr const char* kCommandProperty = "_afxCommand";
constexpr const char* kMruMenuProperty = "_afxMruMenu";
constexpr const char* kWindowMenuProperty = "_afxWindowMenu";

// The first caption that any menu gives the command: its menu resource first.
const char* FindCaption(const std::vector<CMenuItemDef>& items, UINT nID) {
    // Depth-first in resource order; greyed items are skipped, so the caption comes from an item
    // that can be enabled.
    for (const CMenuItemDef& item : items) {
        if (item.kind == CMenuItemDef::Kind::Command && item.nID == nID && !item.bGrayed)
            return item.pszCaption;
        if (item.kind == CMenuItemDef::Kind::Popup) {
            if (const char* p = FindCaption(item.items, nID)) return p;
        }
    }
    return nullptr;
}

// Ids repeat when several items share one; Ensure still makes each action only once.
void CollectCommands(const std::vector<CMenuItemDef>& items, std::vector<UINT>& ids) {
    for (const CMenuItemDef& item : items) {
        if (item.kind == CMenuItemDef::Kind::Command)
            ids.push_back(item.nID);
        else if (item.kind == CMenuItemDef::Kind::Popup)
            CollectCommands(item.items, ids);
    }
}

QString EscapeAmpersands(QString text) {
    // Doubles each ampersand so Qt shows it instead of reading a mnemonic: "R&D.txt" becomes
    // "R&&D.txt".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

UINT AfxCommandOfAction(const QAction* pAction) {
    QVariant v = pAction ? pAction->property(kCommandProperty) : QVariant();
    return v.isValid() ? v.toUInt() : 0;
}

struct CCommandActions::Actions {
    // QPointer turns null when Qt deletes the action with its parent, so a deleted action counts
    // as none.
    std::map<UINT, QPointer<QAction>> shared;               // one per command id
    std::map<UINT, std::vector<QPointer<QAction>>> aliases; // menu items whose caption differs
};

CCommandActions::CCommandActions(CFrameWnd* pFrame)
    : m_pFrame(pFrame), m_pActions(std::make_unique<Actions>()) {}

CCommandActions::~CCommandActions() = default;

void CCommandActions::CreateActions(UINT nIDAccel) {
    std::vector<UINT> ids;
    if (const CResourceTables* pTables = AfxGetResources()) {
        for (const CMenuDef& menu : pTables->menus)
            CollectCommands(menu.items, ids);
        for (const CAccelTableDef& table : pTables->accelerators) {
            for (const CAccelDef& row : table.rows)
                ids.push_back(row.nID);
        }
    }
    for (UINT nID : ids)
        Ensure(nID);
    if (const CAccelTableDef* pAccel = AfxFindAccelerators(nIDAccel)) {
        // Keys are grouped per command, so several rows for one id give that action several
        // shortcuts.
        std::map<UINT, QList<QKeySequence>> keys;
        for (const CAccelDef& row : pAccel->rows)
            keys[row.nID].append(QKeySequence(QString::fromUtf8(row.pszKeys)));
        // F1 is the window system's help key, outside the table unless the table gives it a command.
        const QKeySequence help(Qt::Key_F1);
        // F1 goes to ID_HELP only when no row of the table binds it already, so the table's own F1
        // command wins.
        if (std::none_of(keys.begin(), keys.end(),
                         [&](const auto& entry) { return entry.second.contains(help); }))
            keys[ID_HELP].append(help);
        for (auto& [nID, list] : keys) {
            QAction* pAction = Ensure(nID);
            pAction->setShortcuts(list);
            pAction->setShortcutContext(Qt::WindowShortcut);
        }
    }
}

QAction* CCommandActions::Find(UINT nID) const {
    auto it = m_pActions->shared.find(nID);
    return it == m_pActions->shared.end() ? nullptr : it->second.data();
}

QAction* CCommandActions::Ensure(UINT nID) {
    if (QAction* p = Find(nID)) return p;
    QMainWindow* pMain = m_pFrame->GetMainWindow();
    if (!pMain || nID == 0) return nullptr;
    auto* pAction = new QAction(pMain);
    pAction->setProperty(kCommandProperty, nID);
    const char* pszCaption = nullptr;
    if (const CResourceTables* pTables = AfxGetResources()) {
        for (const CMenuDef& menu : pTables->menus) {
            // The first menu resource that names nID supplies the caption; an id named only by an
            // accelerator table gets empty text.
            if ((pszCaption = FindCaption(menu.items, nID))) break;
        }
    }
    pAction->setText(QString::fromUtf8(pszCaption ? pszCaption : ""));
    pAction->setIconVisibleInMenu(false);
    CFrameWnd* pFrame = m_pFrame;
    // Menu, tool bar and key all reach the frame's SendCommand; with pMain as context the
    // connection ends with the window.
    QObject::connect(pAction, &QAction::triggered, pMain, [pFrame, nID] { pFrame->SendCommand(nID); });
    pMain->addAction(pAction); // so that its keys work wherever the focus is in the window
    m_pActions->shared[nID] = pAction;
    return pAction;
}

// A menu item for nID: the shared action, or an alias when the caption differs or is fixed grey.
QAction* CCommandActions::MenuActionFor(const CMenuItemDef& item, QMenu* pMenu) {
    // An enabled item captioned like the shared action reuses it; the same id under another
    // caption, or any id while there is no main window, gets an alias.
    QAction* pShared = Ensure(item.nID);
    QString caption = QString::fromUtf8(item.pszCaption);
    if (!item.bGrayed && pShared && pShared->text() == caption) return pShared;
    auto* pAlias = new QAction(caption, pMenu);
    pAlias->setProperty(kCommandProperty, item.nID);
    if (item.bGrayed) {
        // A fixed-grey alias stays disabled and is kept out of aliases, so UpdateStates never
        // enables it.
        pAlias->setEnabled(false);
    } else {
        CFrameWnd* pFrame = m_pFrame;
        QObject::connect(pAlias, &QAction::triggered, pMenu,
                         [pFrame, id = item.nID] { pFrame->SendCommand(id); });
        m_pActions->aliases[item.nID].push_back(pAlias);
    }
    return pAlias;
}

void CCommandActions::ConnectMenu(QMenu* pMenu) {
    QObject::connect(pMenu, &QMenu::aboutToShow, pMenu, [this, pMenu] { OnMenuAboutToShow(pMenu); });
    QObject::connect(pMenu, &QMenu::hovered, pMenu, [this](QAction* pAction) { OnMenuHovered(pAction); });
    QObject::connect(pMenu, &QMenu::aboutToHide, pMenu, [this] { OnMenuAboutToHide(); });
}

void CCommandActions::OnMenuAboutToShow(QMenu* pMenu) {
    UpdateStates();
    if (pMenu->property(kMruMenuProperty).toBool()) UpdateRecentFileItems(pMenu);
    if (pMenu->property(kWindowMenuProperty).toBool()) m_pFrame->UpdateWindowList(pMenu);
}

void CCommandActions::UpdateRecentFileItems(QMenu* pMenu) {
    CWinApp* pApp = AfxGetWinApp();
    const size_t nFiles = pApp ? pApp->GetRecentFileList().size() : 0;
    for (QAction* pAction : pMenu->actions()) {
        const UINT nID = AfxCommandOfAction(pAction);
        if (nID < ID_FILE_MRU_FILE1 || nID > ID_FILE_MRU_FILE4) continue;
        // The placeholder is the disabled alias made in FillMenu; a shared recent-file action
        // disabled by its handler is still Find(nID), so it is not taken for one.
        const bool bPlaceholder = !pAction->isEnabled() && pAction != Find(nID);
        const size_t index = nID - ID_FILE_MRU_FILE1;
        if (bPlaceholder) {
            pAction->setVisible(nFiles == 0);
        } else {
            // With two files, FILE1 and FILE2 show as "&1 <path>" and "&2 <path>", FILE3 and FILE4
            // hide, and the placeholder hides too.
            pAction->setVisible(index < nFiles);
            if (index < nFiles)
                pAction->setText(QStringLiteral("&%1 %2").arg(index + 1).arg(
                    EscapeAmpersands(QString::fromUtf8(pApp->GetRecentFileList()[index].GetString()))));
        }
    }
}

void CCommandActions::OnMenuHovered(QAction* pAction) {
    const UINT nID = AfxCommandOfAction(pAction);
    // Items without a command, such as submenus, clear the text; prompt keeps the bytes alive
    // while SetMessageText runs.
    QByteArray prompt = nID ? AfxLoadPrompt(nID).toUtf8() : QByteArray();
    m_pFrame->SetMessageText(prompt.constData());
}

void CCommandActions::OnMenuAboutToHide() {
    // The idle text comes back once no menu of the frame is open any more.
    CFrameWnd* pFrame = m_pFrame;
    // Deferred one event-loop turn so that, when the pointer moves on to another popup, that popup
    // is already active and the text stays.
    QTimer::singleShot(0, pFrame->GetWidget(), [pFrame] {
        if (!QApplication::activePopupWidget()) pFrame->SetMessageText(nullptr);
    });
}

void CCommandActions::FillMenu(QMenu* pMenu, const std::vector<CMenuItemDef>& items) {
    ConnectMenu(pMenu);
    for (const CMenuItemDef& item : items) {
        switch (item.kind) {
        case CMenuItemDef::Kind::Separator:
            pMenu->addSeparator();
            break;
        case CMenuItemDef::Kind::Popup:
            FillMenu(pMenu->addMenu(QString::fromUtf8(item.pszCaption)), item.items);
            break;
        case CMenuItemDef::Kind::Command:
            if (item.nID == ID_FILE_MRU_FILE1) {
                // The recent files stand where their placeholder stands.
                pMenu->setProperty(kMruMenuProperty, true);
                // A grey copy of the item is the placeholder; the four shared recent-file actions
                // follow it hidden until UpdateRecentFileItems shows them.
                CMenuItemDef placeholder = item;
                placeholder.bGrayed = true;
                pMenu->addAction(MenuActionFor(placeholder, pMenu));
                for (UINT nID = ID_FILE_MRU_FILE1; nID <= ID_FILE_MRU_FILE4; ++nID) {
                    QAction* pAction = Ensure(nID);
                    pAction->setVisible(false);
                    pMenu->addAction(pAction);
                }
                break;
            }
            if (item.nID == ID_WINDOW_NEW || item.nID == ID_WINDOW_CASCADE)
                pMenu->setProperty(kWindowMenuProperty, true);
            pMenu->addAction(MenuActionFor(item, pMenu));
            break;
        }
    }
}

QMenu* CCommandActions::BuildPopupMenu(const std::vector<CMenuItemDef>& items, QWidget* pParent) {
    auto* pMenu = new QMenu(pParent);
    FillMenu(pMenu, items);
    return pMenu;
}

void CCommandActions::SetMenuBar(UINT nIDMenu) {
    QMainWindow* pMain = m_pFrame->GetMainWindow();
    // Returns early when the bar already shows nIDMenu; m_nCurrentMenu starts at 0, so a call for
    // id 0 also stops here.
    if (!pMain || m_nCurrentMenu == nIDMenu) return;
    const CMenuDef* pDef = AfxFindMenu(nIDMenu);
    if (!pDef) return;
    auto it = m_menuBars.find(nIDMenu);
    if (it == m_menuBars.end()) {
        std::vector<QMenu*> popups;
        for (const CMenuItemDef& item : pDef->items) {
            if (item.kind != CMenuItemDef::Kind::Popup) continue;
            auto* pMenu = new QMenu(QString::fromUtf8(item.pszCaption), pMain);
            FillMenu(pMenu, item.items);
            popups.push_back(pMenu);
        }
        it = m_menuBars.emplace(nIDMenu, std::move(popups)).first;
    }
    // The cached popups are parented to the main window, not to the bar, and are added back below.
    pMain->menuBar()->clear();
    for (QMenu* pMenu : it->second)
        pMain->menuBar()->addMenu(pMenu);
    m_nCurrentMenu = nIDMenu;
}

void CCommandActions::ApplyState(QAction* pAction, const CCmdUI& ui) {
    if (!pAction) return;
    pAction->setEnabled(ui.m_bEnabled != FALSE);
    // A negative m_nCheck means no handler set a check, so checkability is left as it was; once
    // checkable an action stays so.
    if (ui.m_nCheck >= 0) {
        pAction->setCheckable(true);
        pAction->setChecked(ui.m_nCheck != 0);
    }
}

void CCommandActions::UpdateStates() {
    // Cleared first so that a RequestUpdate made during this pass schedules another, while a timer
    // already queued finds nothing pending.
    m_bUpdatePending = false;
    for (auto& [nID, pAction] : m_pActions->shared) {
        if (!pAction) continue;
        CCmdUI ui(nID);
        m_pFrame->UpdateCommand(nID, &ui);
        ApplyState(pAction, ui);
        auto it = m_pActions->aliases.find(nID);
        if (it == m_pActions->aliases.end()) continue;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [](const QPointer<QAction>& p) { return !p; }),
                   list.end());
        for (auto& pAlias : list)
            ApplyState(pAlias, ui);
    }
}

void CCommandActions::RequestUpdate() {
    if (!m_pFrame->GetWidget() || m_bUpdatePending) return;
    m_bUpdatePending = true;
    // Through the frame, so that the status bar's panes follow the commands' states.
    QTimer::singleShot(0, m_pFrame->GetWidget(), [this] {
        if (m_bUpdatePending) m_pFrame->UpdateCommandActions();
    });
}
