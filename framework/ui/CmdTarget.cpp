/*
 * Holds CCmdTarget's empty base map, the lookup that walks a map chain, dispatch of commands and
 * update requests to the found entry, and CCmdUI, which gathers an update handler's Enable,
 * SetCheck and SetText calls. DoUpdate first asks the route for an update handler, then, when none
 * called Enable, probes for a command handler without running it.
 */
#include "CmdTarget.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY s_entries[] = {{AfxMsgKind::End, 0, 0, nullptr}};
    static const AFX_MSGMAP s_map{nullptr, s_entries};
    return &s_map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(AfxMsgKind kind, UINT nID) const {
    // Starts at the most derived map and follows pfnGetBaseMap until CCmdTarget's null base, so a
    // derived class's entry shadows its base's entry for the same id.
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->kind != AfxMsgKind::End; ++p) {
            if (p->kind == kind && p->nIDFirst <= nID && nID <= p->nIDLast) return p;
            // A range handler answers for every id of its range.
            if (kind == AfxMsgKind::Command && p->kind == AfxMsgKind::CommandRange && p->nIDFirst <= nID &&
                nID <= p->nIDLast)
                return p;
        }
    }
    return nullptr;
}

LRESULT CCmdTarget::CallMessageEntry(const AFX_MSGMAP_ENTRY* pEntry, UINT nID, void* pArg) {
    return pEntry->pfn(this, nID, pArg);
}

BOOL CCmdTarget::DispatchOwnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (nCode == CN_UPDATE_COMMAND_UI) {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (const AFX_MSGMAP_ENTRY* p = FindMessageEntry(AfxMsgKind::UpdateCommand, nID)) {
            CallMessageEntry(p, nID, pCmdUI);
            return TRUE;
        }
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* p = FindMessageEntry(AfxMsgKind::Command, nID);
    if (!p) return FALSE;
    // A null pExtra runs the handler; a non-null one only asks whether there is one.
    if (!pExtra) CallMessageEntry(p, nID, nullptr);
    return TRUE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    return DispatchOwnCmdMsg(nID, nCode, pExtra);
}

void CCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn ? TRUE : FALSE;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    // Any nonzero value becomes 1, so 2 reads as checked.
    m_nCheck = nCheck ? 1 : 0;
}

void CCmdUI::SetText(const char* lpszText) {
    m_strText = lpszText ? lpszText : "";
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    // Reset on each call, so an Enable from an earlier update does not count as this update's
    // decision.
    m_bEnableChanged = FALSE;
    m_bEnabled = TRUE;
    if (!pTarget) {
        if (bDisableIfNoHandler) m_bEnabled = FALSE;
        return FALSE;
    }
    BOOL bUpdateHandler = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    if (m_bEnableChanged) return TRUE;
    // No decision yet: the command is usable when some target on the route would run it.
    bool bProbe = true;
    // The non-null pointer makes DispatchOwnCmdMsg only report a handler, never run it. With
    // neither handler found and bDisableIfNoHandler TRUE, the command ends greyed and FALSE is
    // returned.
    BOOL bCommandHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, &bProbe);
    if (!bCommandHandler && bDisableIfNoHandler) m_bEnabled = FALSE;
    return bUpdateHandler || bCommandHandler;
}
