#include "StringList.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

struct CStringList::CBlock {
    CBlock* pNext;
    CNode* Nodes() noexcept { return reinterpret_cast<CNode*>(this + 1); }
};

namespace {
// A node's place in memory handed out as a POSITION, and back.
template <class Node> POSITION ToPos(Node* p) noexcept { return reinterpret_cast<POSITION>(p); }
} // namespace

CStringList::CStringList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CStringList::~CStringList() { RemoveAll(); }

CStringList::CNode* CStringList::NewNode(CNode* pPrev, CNode* pNext)
{
    if (!m_pNodeFree) {
        static_assert(sizeof(CBlock) % alignof(CNode) == 0);
        const size_t n = static_cast<size_t>(m_nBlockSize);
        auto* pBlock = static_cast<CBlock*>(std::malloc(sizeof(CBlock) + n * sizeof(CNode)));
        if (!pBlock) throw std::bad_alloc();
        pBlock->pNext = m_pBlocks;
        m_pBlocks = pBlock;
        // The block's first node comes off the spare chain first.
        CNode* pNodes = pBlock->Nodes();
        for (size_t i = n; i-- > 0;) {
            CNode* pNode = new (&pNodes[i]) CNode{m_pNodeFree, nullptr, CString()};
            m_pNodeFree = pNode;
        }
    }
    CNode* pNode = m_pNodeFree;
    m_pNodeFree = pNode->pNext;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ++m_nCount;
    return pNode;
}

void CStringList::FreeNode(CNode* pNode) noexcept
{
    pNode->data.Empty();
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
}

CStringList::CNode* CStringList::LinkNew(CNode* pPrev, CNode* pNext, CString&& data)
{
    CNode* pNode = NewNode(pPrev, pNext);
    pNode->data = std::move(data);
    if (pPrev) pPrev->pNext = pNode; else m_pNodeHead = pNode;
    if (pNext) pNext->pPrev = pNode; else m_pNodeTail = pNode;
    return pNode;
}

void CStringList::RemoveAll() noexcept
{
    for (CNode* p = m_pNodeHead; p; p = p->pNext) p->data.Empty();
    m_nCount = 0;
    m_pNodeFree = m_pNodeHead = m_pNodeTail = nullptr;
    while (m_pBlocks) {
        CBlock* pNext = m_pBlocks->pNext;
        std::free(m_pBlocks);
        m_pBlocks = pNext;
    }
}

CString& CStringList::GetHead() { return m_pNodeHead->data; }
const CString& CStringList::GetHead() const { return m_pNodeHead->data; }
CString& CStringList::GetTail() { return m_pNodeTail->data; }
const CString& CStringList::GetTail() const { return m_pNodeTail->data; }

CString CStringList::RemoveHead()
{
    CNode* pOld = m_pNodeHead;
    CString ret = std::move(pOld->data);
    m_pNodeHead = pOld->pNext;
    if (m_pNodeHead) m_pNodeHead->pPrev = nullptr; else m_pNodeTail = nullptr;
    FreeNode(pOld);
    return ret;
}

CString CStringList::RemoveTail()
{
    CNode* pOld = m_pNodeTail;
    CString ret = std::move(pOld->data);
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail) m_pNodeTail->pNext = nullptr; else m_pNodeHead = nullptr;
    FreeNode(pOld);
    return ret;
}

POSITION CStringList::AddHead(const char* newElement) { return ToPos(LinkNew(nullptr, m_pNodeHead, CString(newElement))); }
POSITION CStringList::AddHead(const CString& newElement) { return ToPos(LinkNew(nullptr, m_pNodeHead, CString(newElement))); }
POSITION CStringList::AddTail(const char* newElement) { return ToPos(LinkNew(m_pNodeTail, nullptr, CString(newElement))); }
POSITION CStringList::AddTail(const CString& newElement) { return ToPos(LinkNew(m_pNodeTail, nullptr, CString(newElement))); }
POSITION CStringList::AddTail(CString&& newElement) { return ToPos(LinkNew(m_pNodeTail, nullptr, std::move(newElement))); }

void CStringList::AddHead(const CStringList* pNewList)
{
    // A fixed number of steps, so adding a list to itself ends; undone whole on failure.
    int n = pNewList->m_nCount, added = 0;
    try {
        for (const CNode* p = pNewList->m_pNodeTail; n-- > 0; p = p->pPrev, ++added) AddHead(p->data);
    } catch (...) {
        while (added-- > 0) RemoveHead();
        throw;
    }
}

void CStringList::AddTail(const CStringList* pNewList)
{
    int n = pNewList->m_nCount, added = 0;
    try {
        for (const CNode* p = pNewList->m_pNodeHead; n-- > 0; p = p->pNext, ++added) AddTail(p->data);
    } catch (...) {
        while (added-- > 0) RemoveTail();
        throw;
    }
}

POSITION CStringList::GetHeadPosition() const noexcept { return ToPos(m_pNodeHead); }
POSITION CStringList::GetTailPosition() const noexcept { return ToPos(m_pNodeTail); }

CString& CStringList::GetNext(POSITION& rPosition)
{
    auto* p = reinterpret_cast<CNode*>(rPosition);
    rPosition = ToPos(p->pNext);
    return p->data;
}

const CString& CStringList::GetNext(POSITION& rPosition) const
{
    auto* p = reinterpret_cast<const CNode*>(rPosition);
    rPosition = ToPos(p->pNext);
    return p->data;
}

CString& CStringList::GetPrev(POSITION& rPosition)
{
    auto* p = reinterpret_cast<CNode*>(rPosition);
    rPosition = ToPos(p->pPrev);
    return p->data;
}

const CString& CStringList::GetPrev(POSITION& rPosition) const
{
    auto* p = reinterpret_cast<const CNode*>(rPosition);
    rPosition = ToPos(p->pPrev);
    return p->data;
}

CString& CStringList::GetAt(POSITION position) { return reinterpret_cast<CNode*>(position)->data; }
const CString& CStringList::GetAt(POSITION position) const { return reinterpret_cast<const CNode*>(position)->data; }
void CStringList::SetAt(POSITION pos, const char* newElement) { reinterpret_cast<CNode*>(pos)->data = newElement; }
void CStringList::SetAt(POSITION pos, const CString& newElement) { reinterpret_cast<CNode*>(pos)->data = newElement; }

void CStringList::RemoveAt(POSITION position) noexcept
{
    auto* pOld = reinterpret_cast<CNode*>(position);
    if (pOld->pPrev) pOld->pPrev->pNext = pOld->pNext; else m_pNodeHead = pOld->pNext;
    if (pOld->pNext) pOld->pNext->pPrev = pOld->pPrev; else m_pNodeTail = pOld->pPrev;
    FreeNode(pOld);
}

POSITION CStringList::InsertBefore(POSITION position, const char* newElement)
{
    if (!position) return AddHead(newElement);
    auto* pOld = reinterpret_cast<CNode*>(position);
    return ToPos(LinkNew(pOld->pPrev, pOld, CString(newElement)));
}

POSITION CStringList::InsertAfter(POSITION position, const char* newElement)
{
    if (!position) return AddTail(newElement);
    auto* pOld = reinterpret_cast<CNode*>(position);
    return ToPos(LinkNew(pOld, pOld->pNext, CString(newElement)));
}

POSITION CStringList::Find(const char* value, POSITION startAfter) const
{
    const std::string_view v(value ? value : "");
    const CNode* p = startAfter ? reinterpret_cast<const CNode*>(startAfter)->pNext : m_pNodeHead;
    for (; p; p = p->pNext)
        if (p->data.View() == v) return ToPos(const_cast<CNode*>(p));
    return nullptr;
}

POSITION CStringList::FindIndex(int nIndex) const
{
    if (static_cast<unsigned>(nIndex) >= static_cast<unsigned>(m_nCount)) return nullptr;
    CNode* p = m_pNodeHead;
    while (nIndex-- > 0) p = p->pNext;
    return ToPos(p);
}
