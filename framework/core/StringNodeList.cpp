/*
 * Implements the chain over nodes that the list above supplies in blocks through
 * AllocateNodeBlock. NewNode takes a node off the spare chain, refilling it from a new block when
 * it is empty, and counts it; FreeNode empties the node's string and pushes the node back onto
 * that chain. Every add and insert goes through LinkNew and every removal through FreeNode, so
 * m_nCount and the spare chain stay in step. POSITION values are node addresses, cast back and
 * forth by ToPos and ToNode.
 */
#include "StringNodeList.h"

#include <new>
#include <string_view>
#include <utility>

namespace {
using CNode = CStringNodeList::CNode;
POSITION ToPos(const CNode* p) noexcept {
    return reinterpret_cast<POSITION>(const_cast<CNode*>(p));
}
CNode* ToNode(POSITION pos) noexcept {
    return reinterpret_cast<CNode*>(pos);
}
} // namespace

// With a size of 0 the refill loop in NewNode would add no node and leave the spare chain null, so
// any size below 1 becomes 10, e.g. 0 or -3.
CStringNodeList::CStringNodeList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CNode* CStringNodeList::NewNode(CNode* pPrev, CNode* pNext) {
    if (!m_pNodeFree) {
        // Nodes are built in place in the block's raw memory; nothing is counted before this call,
        // so a throw here leaves the list as it was.
        auto* pNodes = static_cast<CNode*>(AllocateNodeBlock(static_cast<size_t>(m_nBlockSize)));
        // Pushed last to first, so the block's first node comes off first.
        for (int i = m_nBlockSize; i-- > 0;)
            m_pNodeFree = new (&pNodes[i]) CNode{m_pNodeFree, nullptr, CString()};
    }
    CNode* pNode = m_pNodeFree;
    m_pNodeFree = pNode->pNext;
    // A spare node's pPrev is stale and its pNext links the spare chain, so both are set here;
    // LinkNew then points the neighbours at it.
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ++m_nCount;
    return pNode;
}

// The node's block stays in use; on the spare chain only pNext means anything.
void CStringNodeList::FreeNode(CNode* pNode) noexcept {
    pNode->data.Empty();
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
}

CNode* CStringNodeList::LinkNew(CNode* pPrev, CNode* pNext, CString&& data) {
    CNode* pNode = NewNode(pPrev, pNext);
    pNode->data = std::move(data);
    // A null pPrev makes the new node the head and a null pNext makes it the tail, so one routine
    // serves adds at either end and inserts in the middle.
    if (pPrev)
        pPrev->pNext = pNode;
    else
        m_pNodeHead = pNode;
    if (pNext)
        pNext->pPrev = pNode;
    else
        m_pNodeTail = pNode;
    return pNode;
}

// Spare nodes are left alone because FreeNode has already emptied their strings.
void CStringNodeList::ForgetNodes() noexcept {
    for (CNode* p = m_pNodeHead; p; p = p->pNext)
        p->data.Empty();
    m_nCount = 0;
    m_pNodeFree = m_pNodeHead = m_pNodeTail = nullptr;
}

// Only pointers and counts are exchanged; no string is copied.
void CStringNodeList::SwapNodes(CStringNodeList& other) noexcept {
    std::swap(m_pNodeHead, other.m_pNodeHead);
    std::swap(m_pNodeTail, other.m_pNodeTail);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_pNodeFree, other.m_pNodeFree);
    std::swap(m_nBlockSize, other.m_nBlockSize);
}

CString& CStringNodeList::GetNext(POSITION& rPosition) {
    // rPosition must be a live node of this list; at the tail it becomes NULL, which ends a
    // forward walk.
    CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pNext);
    return p->data;
}

const CString& CStringNodeList::GetNext(POSITION& rPosition) const {
    const CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pNext);
    return p->data;
}

CString& CStringNodeList::GetPrev(POSITION& rPosition) {
    CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pPrev);
    return p->data;
}

const CString& CStringNodeList::GetPrev(POSITION& rPosition) const {
    const CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pPrev);
    return p->data;
}

CString& CStringNodeList::GetAt(POSITION position) {
    return ToNode(position)->data;
}
const CString& CStringNodeList::GetAt(POSITION position) const {
    return ToNode(position)->data;
}
void CStringNodeList::SetAt(POSITION pos, const char* newElement) {
    ToNode(pos)->data = newElement;
}
void CStringNodeList::SetAt(POSITION pos, const CString& newElement) {
    ToNode(pos)->data = newElement;
}
CString& CStringNodeList::GetHead() {
    return m_pNodeHead->data;
}
const CString& CStringNodeList::GetHead() const {
    return m_pNodeHead->data;
}
CString& CStringNodeList::GetTail() {
    return m_pNodeTail->data;
}
const CString& CStringNodeList::GetTail() const {
    return m_pNodeTail->data;
}

POSITION CStringNodeList::AddHead(const char* newElement) {
    return ToPos(LinkNew(nullptr, m_pNodeHead, CString(newElement)));
}
POSITION CStringNodeList::AddHead(const CString& newElement) {
    return ToPos(LinkNew(nullptr, m_pNodeHead, CString(newElement)));
}
POSITION CStringNodeList::AddTail(const char* newElement) {
    return ToPos(LinkNew(m_pNodeTail, nullptr, CString(newElement)));
}
POSITION CStringNodeList::AddTail(const CString& newElement) {
    return ToPos(LinkNew(m_pNodeTail, nullptr, CString(newElement)));
}
POSITION CStringNodeList::AddTail(CString&& newElement) {
    return ToPos(LinkNew(m_pNodeTail, nullptr, std::move(newElement)));
}

void CStringNodeList::AddHeadCopies(const CStringNodeList& other) {
    // A fixed number of steps, so adding a list to itself ends.
    int n = other.m_nCount, added = 0;
    // On a throw, exactly the copies already added are taken off the head again, undoing only this
    // call, and the exception goes on.
    try {
        // Walks backward from other's tail, adding each string at the head, so the copies keep
        // their order: adding A,B in front of X adds B, then A, giving A,B,X. For a self-add the
        // tail never moves, so p covers only the original nodes.
        for (const CNode* p = other.m_pNodeTail; n-- > 0; p = p->pPrev, ++added)
            AddHead(p->data);
    } catch (...) {
        while (added-- > 0)
            RemoveHead();
        throw;
    }
}

void CStringNodeList::AddTailCopies(const CStringNodeList& other) {
    int n = other.m_nCount, added = 0;
    try {
        // For a self-add of A,B the loop runs twice and gives A,B,A,B; the new nodes past the old
        // tail are never reached.
        for (const CNode* p = other.m_pNodeHead; n-- > 0; p = p->pNext, ++added)
            AddTail(p->data);
    } catch (...) {
        while (added-- > 0)
            RemoveTail();
        throw;
    }
}

POSITION CStringNodeList::InsertBefore(POSITION position, const char* newElement) {
    if (!position) return AddHead(newElement);
    CNode* pOld = ToNode(position);
    // When pOld is the head its pPrev is null, and LinkNew makes the new node the head.
    return ToPos(LinkNew(pOld->pPrev, pOld, CString(newElement)));
}

POSITION CStringNodeList::InsertAfter(POSITION position, const char* newElement) {
    if (!position) return AddTail(newElement);
    CNode* pOld = ToNode(position);
    return ToPos(LinkNew(pOld, pOld->pNext, CString(newElement)));
}

CString CStringNodeList::RemoveHead() {
    CNode* pOld = m_pNodeHead;
    // The string is moved out before FreeNode empties the node.
    CString ret = std::move(pOld->data);
    m_pNodeHead = pOld->pNext;
    // Taking the last node leaves the head null, so the tail is cleared as well.
    if (m_pNodeHead)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOld);
    return ret;
}

CString CStringNodeList::RemoveTail() {
    CNode* pOld = m_pNodeTail;
    CString ret = std::move(pOld->data);
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOld);
    return ret;
}

void CStringNodeList::RemoveAt(POSITION position) noexcept {
    CNode* pOld = ToNode(position);
    // Each side falls back to the list's head or tail pointer when the node sits at that end.
    if (pOld->pPrev)
        pOld->pPrev->pNext = pOld->pNext;
    else
        m_pNodeHead = pOld->pNext;
    if (pOld->pNext)
        pOld->pNext->pPrev = pOld->pPrev;
    else
        m_pNodeTail = pOld->pPrev;
    FreeNode(pOld);
}

POSITION CStringNodeList::Find(const char* value, POSITION startAfter) const {
    // A null value is searched for as the empty string.
    const std::string_view v(value ? value : "");
    // startAfter itself is skipped, so passing the previous match finds the next one.
    const CNode* p = startAfter ? ToNode(startAfter)->pNext : m_pNodeHead;
    for (; p; p = p->pNext)
        if (p->data.View() == v) return ToPos(p);
    return nullptr;
}

POSITION CStringNodeList::FindIndex(int nIndex) const noexcept {
    // The unsigned casts catch a negative index in the same test: -1 becomes a huge value that is
    // never below the count.
    if (static_cast<unsigned>(nIndex) >= static_cast<unsigned>(m_nCount)) return nullptr;
    const CNode* p = m_pNodeHead;
    while (nIndex-- > 0)
        p = p->pNext;
    return ToPos(p);
}
