#include "ExStringList.h"

#include "PumpMessage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using CNode = CExStringList::CNode;

POSITION ToPos(const CNode* p) noexcept { return reinterpret_cast<POSITION>(const_cast<CNode*>(p)); }
CNode* ToNode(POSITION pos) noexcept { return reinterpret_cast<CNode*>(pos); }

// Gives wholly free heap memory back to the system.
void TrimHeap() noexcept
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

CExStringList::CExStringList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CExStringList::~CExStringList() { RemoveAll(); }

CNode* CExStringList::NewNode(CNode* pPrev, CNode* pNext)
{
    if (!m_pNodeFree) {
        CExPlex* pBlock =
            CExPlex::Create(m_pBlocks, static_cast<unsigned long>(m_nBlockSize), sizeof(CNode));
        // Pushed last to first, so the block's first node comes off first.
        auto* pNodes = static_cast<CNode*>(pBlock->data());
        for (int i = m_nBlockSize; i-- > 0;) m_pNodeFree = new (&pNodes[i]) CNode{m_pNodeFree, nullptr, CString()};
    }
    CNode* pNode = m_pNodeFree;
    m_pNodeFree = pNode->pNext;
    ++m_nCount;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    pNode->data.Empty();
    return pNode;
}

void CExStringList::FreeNode(CNode* pNode) noexcept
{
    pNode->data.Empty();
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
}

CNode* CExStringList::LinkNew(CNode* pPrev, CNode* pNext, CString&& data)
{
    CNode* pNode = NewNode(pPrev, pNext);
    pNode->data = std::move(data);
    if (pPrev) pPrev->pNext = pNode; else m_pNodeHead = pNode;
    if (pNext) pNext->pPrev = pNode; else m_pNodeTail = pNode;
    return pNode;
}

void CExStringList::ReleaseAll() noexcept
{
    for (CNode* p = m_pNodeHead; p; p = p->pNext) p->data.Empty();
    m_nCount = 0;
    m_pNodeFree = m_pNodeHead = m_pNodeTail = nullptr;
    if (m_pBlocks) m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
    if (m_pTextBlocks) m_pTextBlocks->FreeDataChain();
    m_pTextBlocks = nullptr;
    m_nMaxLength = m_nMinLength = -1;
}

void CExStringList::RemoveAll() noexcept
{
    // Every line lives in a block, so a list without blocks frees nothing, and a heap hand-back
    // (which walks the whole heap) would be spent for nothing.
    const bool bFreed = m_pBlocks || m_pTextBlocks;
    ReleaseAll();
    if (bFreed) TrimHeap();
}

CString& CExStringList::GetNext(POSITION& rPosition)
{
    CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pNext);
    return p->data;
}

const CString& CExStringList::GetNext(POSITION& rPosition) const
{
    const CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pNext);
    return p->data;
}

CString& CExStringList::GetPrev(POSITION& rPosition)
{
    CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pPrev);
    return p->data;
}

const CString& CExStringList::GetPrev(POSITION& rPosition) const
{
    const CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pPrev);
    return p->data;
}

CString& CExStringList::GetAt(POSITION position) { return ToNode(position)->data; }
const CString& CExStringList::GetAt(POSITION position) const { return ToNode(position)->data; }
void CExStringList::SetAt(POSITION pos, const char* newElement) { ToNode(pos)->data = newElement; }
void CExStringList::SetAt(POSITION pos, const CString& newElement) { ToNode(pos)->data = newElement; }
CString& CExStringList::GetHead() { return m_pNodeHead->data; }
const CString& CExStringList::GetHead() const { return m_pNodeHead->data; }
CString& CExStringList::GetTail() { return m_pNodeTail->data; }
const CString& CExStringList::GetTail() const { return m_pNodeTail->data; }

POSITION CExStringList::AddHead(const char* newElement) { return ToPos(LinkNew(nullptr, m_pNodeHead, CString(newElement))); }
POSITION CExStringList::AddHead(const CString& newElement) { return ToPos(LinkNew(nullptr, m_pNodeHead, CString(newElement))); }
POSITION CExStringList::AddTail(const char* newElement) { return ToPos(LinkNew(m_pNodeTail, nullptr, CString(newElement))); }
POSITION CExStringList::AddTail(const CString& newElement) { return ToPos(LinkNew(m_pNodeTail, nullptr, CString(newElement))); }
POSITION CExStringList::AddTail(CString&& newElement) { return ToPos(LinkNew(m_pNodeTail, nullptr, std::move(newElement))); }

void CExStringList::AddHead(const CExStringList* pNewList)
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

void CExStringList::AddTail(const CExStringList* pNewList)
{
    int n = pNewList->m_nCount, added = 0;
    try {
        for (const CNode* p = pNewList->m_pNodeHead; n-- > 0; p = p->pNext, ++added) AddTail(p->data);
    } catch (...) {
        while (added-- > 0) RemoveTail();
        throw;
    }
}

void CExStringList::AddTail(CExStringBatch& batch)
{
    if (batch.m_nCount == 0) return;
    if (batch.m_nCount > static_cast<size_t>(INT_MAX - m_nCount)) throw std::bad_alloc();

    batch.m_pHead->pPrev = m_pNodeTail;
    if (m_pNodeTail) m_pNodeTail->pNext = batch.m_pHead; else m_pNodeHead = batch.m_pHead;
    m_pNodeTail = batch.m_pTail;
    const bool bWasEmpty = m_nCount == 0;
    m_nCount += static_cast<int>(batch.m_nCount);
    if (bWasEmpty || m_nMaxLength != -1) m_nMaxLength = std::max(m_nMaxLength, batch.m_nMaxLength);
    if (bWasEmpty || m_nMinLength != -1)
        m_nMinLength = m_nMinLength == -1 ? batch.m_nMinLength : std::min(m_nMinLength, batch.m_nMinLength);

    // Nodes the batch did not use become spares, the first of them coming off first.
    while (batch.m_pNodeEnd != batch.m_pNextNode)
        m_pNodeFree = new (--batch.m_pNodeEnd) CNode{m_pNodeFree, nullptr, CString()};

    const auto adopt = [](CExPlex*& pChain, CExPlex*& pTaken) {
        if (!pTaken) return;
        CExPlex* pLast = pTaken;
        while (pLast->pNext) pLast = pLast->pNext;
        pLast->pNext = pChain;
        pChain = pTaken;
        pTaken = nullptr;
    };
    adopt(m_pBlocks, batch.m_pNodeBlocks);
    adopt(m_pTextBlocks, batch.m_pTextBlocks);
    batch.m_pHead = batch.m_pTail = nullptr;
    batch.m_nCount = 0;
    batch.m_nMaxLength = batch.m_nMinLength = -1;
    batch.m_pNextNode = batch.m_pNodeEnd = nullptr;
    batch.m_pNextText = batch.m_pTextEnd = nullptr;
    batch.m_nTextBytes = 0;
}

POSITION CExStringList::InsertBefore(POSITION position, const char* newElement)
{
    if (!position) return AddHead(newElement);
    CNode* pOld = ToNode(position);
    return ToPos(LinkNew(pOld->pPrev, pOld, CString(newElement)));
}

POSITION CExStringList::InsertAfter(POSITION position, const char* newElement)
{
    if (!position) return AddTail(newElement);
    CNode* pOld = ToNode(position);
    return ToPos(LinkNew(pOld, pOld->pNext, CString(newElement)));
}

CString CExStringList::RemoveHead()
{
    CNode* pOld = m_pNodeHead;
    CString ret = std::move(pOld->data);
    m_pNodeHead = pOld->pNext;
    if (m_pNodeHead) m_pNodeHead->pPrev = nullptr; else m_pNodeTail = nullptr;
    FreeNode(pOld);
    return ret;
}

CString CExStringList::RemoveTail()
{
    CNode* pOld = m_pNodeTail;
    CString ret = std::move(pOld->data);
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail) m_pNodeTail->pNext = nullptr; else m_pNodeHead = nullptr;
    FreeNode(pOld);
    return ret;
}

void CExStringList::RemoveAt(POSITION position) noexcept
{
    CNode* pOld = ToNode(position);
    if (pOld->pPrev) pOld->pPrev->pNext = pOld->pNext; else m_pNodeHead = pOld->pNext;
    if (pOld->pNext) pOld->pNext->pPrev = pOld->pPrev; else m_pNodeTail = pOld->pPrev;
    FreeNode(pOld);
}

POSITION CExStringList::Find(const char* value, POSITION startAfter) const
{
    const std::string_view v(value ? value : "");
    const CNode* p = startAfter ? ToNode(startAfter)->pNext : m_pNodeHead;
    for (; p; p = p->pNext)
        if (p->data.View() == v) return ToPos(p);
    return nullptr;
}

POSITION CExStringList::FindIndex(int nIndex) const noexcept
{
    if (static_cast<unsigned>(nIndex) >= static_cast<unsigned>(m_nCount)) return nullptr;
    const CNode* p = m_pNodeHead;
    while (nIndex-- > 0) p = p->pNext;
    return ToPos(p);
}

void CExStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_nCount);
        for (const CNode* p = m_pNodeHead; p; p = p->pNext) {
            ar << p->data;
            PumpOneMessage();
        }
        return;
    }
    // The count is only a promise: lines are added as they are read, so a huge count in a short
    // archive costs nothing before the data runs out.
    DWORD nCount = 0;
    ar >> nCount;
    DWORD added = 0;
    try {
        for (; added < nCount; ++added) {
            CString line;
            ar >> line;
            AddTail(std::move(line));
            PumpOneMessage();
        }
    } catch (...) {
        while (added-- > 0) RemoveTail();
        throw;
    }
}

int CExStringList::GetMaxLength()
{
    for (const CNode* p = m_pNodeHead; p; p = p->pNext) {
        const int n = p->data.GetLength();
        if (n > m_nMaxLength) m_nMaxLength = n;
    }
    return m_nMaxLength;
}

int CExStringList::GetCachedMaxLength() { return m_nMaxLength == -1 ? GetMaxLength() : m_nMaxLength; }

int CExStringList::GetMinLength()
{
    for (const CNode* p = m_pNodeHead; p; p = p->pNext) {
        const int n = p->data.GetLength();
        if (m_nMinLength == -1 || n < m_nMinLength) m_nMinLength = n;
    }
    return m_nMinLength;
}

int CExStringList::GetCachedMinLength() { return m_nMinLength == -1 ? GetMinLength() : m_nMinLength; }

int CExStringList::GetTotalLength() const noexcept
{
    std::uint64_t nTotal = 0;
    for (const CNode* p = m_pNodeHead; p; p = p->pNext) nTotal += p->data.Size();
    return nTotal > INT_MAX ? INT_MAX : static_cast<int>(nTotal);
}

BOOL CExStringList::InsertOrdered(const char* newElement, bool bNoCase, bool bUnique)
{
    for (CNode* p = m_pNodeHead; p; p = p->pNext) {
        PumpOneMessage();
        const int cmp = bNoCase ? p->data.CompareNoCase(newElement) : p->data.Compare(newElement);
        if (cmp == 0 && bUnique) return TRUE;
        if (cmp > 0) {
            LinkNew(p->pPrev, p, CString(newElement));
            return FALSE;
        }
    }
    AddTail(newElement);
    return FALSE;
}

void CExStringList::InsertSorted(const char* newElement) { InsertOrdered(newElement, false, false); }
void CExStringList::InsertSortedNoCase(const char* newElement) { InsertOrdered(newElement, true, false); }
BOOL CExStringList::InsertUniqueNoCase(const char* newElement) { return InsertOrdered(newElement, true, true); }

void CExStringList::SortByDigits(int nKeyLength, BOOL bAscending)
{
    if (nKeyLength < 1) return;

    // A least-significant-position-first bucket sort (non-digit, "0" … "9") over the nodes
    // themselves: the lines are relinked in their new order, never copied. Everything that can
    // fail is allocated before the list changes.
    const size_t n = static_cast<size_t>(m_nCount);
    std::vector<CNode*> order, scratch(n);
    order.reserve(n);
    for (CNode* p = m_pNodeHead; p; p = p->pNext) order.push_back(p);

    const auto bucket = [](const CNode* p, size_t pos) -> size_t {
        if (pos >= p->data.Size()) return 0;
        const char c = p->data.GetString()[pos];
        return c >= '0' && c <= '9' ? static_cast<size_t>(c - '0') + 1 : 0;
    };

    bool bRebuilt = false;
    for (size_t pos = static_cast<size_t>(nKeyLength); pos-- > 0;) {
        size_t count[11] = {};
        for (const CNode* p : order) {
            PumpOneMessage();
            ++count[bucket(p, pos)];
        }
        // No line has a digit here: the positions further left are not examined.
        if (count[0] == n) break;
        size_t start[11];
        for (size_t b = 0, at = 0; b < 11; at += count[b], ++b) start[b] = at;
        for (CNode* p : order) scratch[start[bucket(p, pos)]++] = p;
        order.swap(scratch);
        for (int b = 0; b < 11; ++b) PumpOneMessage();
        bRebuilt = true;
    }
    if (!bAscending) {
        // Out into one bucket from the tail, and back.
        for (size_t i = 0; i < 2 * n; ++i) PumpOneMessage();
        std::reverse(order.begin(), order.end());
        bRebuilt = true;
    }

    if (bRebuilt) {
        CNode* pPrev = nullptr;
        for (CNode* p : order) {
            p->pPrev = pPrev;
            if (pPrev) pPrev->pNext = p;
            pPrev = p;
        }
        if (pPrev) pPrev->pNext = nullptr;
        m_pNodeHead = n ? order.front() : nullptr;
        m_pNodeTail = pPrev;
        // A rebuilt list has forgotten its remembered lengths, as after RemoveAll.
        m_nMaxLength = m_nMinLength = -1;
    }
    TrimHeap();
}

CExStringBatch::~CExStringBatch() { RemoveAll(); }

void CExStringBatch::RemoveAll() noexcept
{
    for (CNode* p = m_pHead; p; p = p->pNext) p->data.Empty();
    if (m_pNodeBlocks) m_pNodeBlocks->FreeDataChain();
    if (m_pTextBlocks) m_pTextBlocks->FreeDataChain();
    m_pNodeBlocks = m_pTextBlocks = nullptr;
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    m_nMaxLength = m_nMinLength = -1;
    m_pNextNode = m_pNodeEnd = nullptr;
    m_pNextText = m_pTextEnd = nullptr;
    m_nTextBytes = 0;
}

void CExStringBatch::NewNodeBlock(size_t nNodes)
{
    CExPlex* pBlock = CExPlex::Create(m_pNodeBlocks, nNodes, sizeof(CNode));
    m_pNextNode = static_cast<CNode*>(pBlock->data());
    m_pNodeEnd = m_pNextNode + nNodes;
}

void CExStringBatch::NewTextBlock(size_t nBytes)
{
    CExPlex* pBlock = CExPlex::Create(m_pTextBlocks, nBytes, 1);
    m_pNextText = static_cast<char*>(pBlock->data());
    m_pTextEnd = m_pNextText + nBytes;
}

void CExStringBatch::Reserve(size_t nLines, size_t nBytes)
{
    // A line takes at most its bytes and as much again as an empty line takes (its length, its
    // terminator and the alignment of the next slot).
    constexpr size_t kSlotExtra = CString::PlacedSize(0);
    if (nLines > (SIZE_MAX - nBytes) / kSlotExtra) throw std::bad_alloc();
    const size_t nRoom = nBytes + nLines * kSlotExtra;
    if (nLines > static_cast<size_t>(m_pNodeEnd - m_pNextNode)) NewNodeBlock(nLines);
    if (nRoom > static_cast<size_t>(m_pTextEnd - m_pNextText)) NewTextBlock(nRoom);
}

void CExStringBatch::Add(std::string_view line)
{
    // Beyond the reservation, blocks grow with the batch.
    constexpr size_t kMinNodes = 64, kMinText = 16 * 1024;
    if (m_pNextNode == m_pNodeEnd) NewNodeBlock(m_nCount > kMinNodes ? m_nCount : kMinNodes);
    CNode* pNode;
    if (line.size() > CString::kMaxPlacedLength) {
        // Too long for a slot: the line gets a heap buffer of its own.
        CString owned(line);
        pNode = new (m_pNextNode++) CNode{nullptr, m_pTail, std::move(owned)};
    } else {
        const size_t nSlot = CString::PlacedSize(line.size());
        if (nSlot > static_cast<size_t>(m_pTextEnd - m_pNextText)) NewTextBlock(std::max({nSlot, kMinText, m_nTextBytes}));
        pNode = new (m_pNextNode++) CNode{nullptr, m_pTail, CString()};
        pNode->data.Place(m_pNextText, line);
        m_pNextText += nSlot;
        m_nTextBytes += nSlot;
    }
    if (m_pTail) m_pTail->pNext = pNode; else m_pHead = pNode;
    m_pTail = pNode;
    ++m_nCount;
    const int nLength = line.size() > INT_MAX ? INT_MAX : static_cast<int>(line.size());
    if (nLength > m_nMaxLength) m_nMaxLength = nLength;
    if (m_nMinLength == -1 || nLength < m_nMinLength) m_nMinLength = nLength;
}
