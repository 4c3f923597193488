/*
 * Keeps a list's lines in nodes and text carved from CExPlex blocks, two chains that the list owns
 * and frees together. CExStringBatch builds lines apart from the list, in node and text blocks
 * that grow with it, and AddTail(batch) splices those nodes and hands both chains to the list in
 * one step. The list remembers its longest and shortest line lengths, with -1 meaning unknown
 * until a scan recomputes them. Serialize, the ordered inserts and SortByDigits work node by node
 * and call PumpOneMessage as they go.
 */
#include "ExStringList.h"

#include "PumpMessage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using CNode = CExStringList::CNode;

// Gives wholly free heap memory back to the system.
void TrimHeap() noexcept {
#if defined(__GLIBC__)
    // Without glibc this does nothing.
    malloc_trim(0);
#endif
}

} // namespace

CExStringList::CExStringList(int nBlockSize) : CStringNodeList(nBlockSize) {}

CExStringList::~CExStringList() {
    RemoveAll();
}

void* CExStringList::AllocateNodeBlock(size_t nNodes) {
    // The node block joins m_pBlocks, so ReleaseAll frees it with the rest.
    return CExPlex::Create(m_pBlocks, static_cast<unsigned long>(nNodes), sizeof(CNode))->data();
}

void CExStringList::ReleaseAll() noexcept {
    ForgetNodes();
    if (m_pBlocks) m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
    if (m_pTextBlocks) m_pTextBlocks->FreeDataChain();
    m_pTextBlocks = nullptr;
    // -1 marks a length as unknown, so the next Get...Length call scans again.
    m_nMaxLength = m_nMinLength = -1;
}

void CExStringList::RemoveAll() noexcept {
    // Every line lives in a block, so a list without blocks frees nothing, and a heap hand-back
    // (which walks the whole heap) would be spent for nothing.
    const bool bFreed = m_pBlocks || m_pTextBlocks;
    ReleaseAll();
    if (bFreed) TrimHeap();
}

void CExStringList::Swap(CExStringList& other) noexcept {
    SwapNodes(other);
    std::swap(m_pBlocks, other.m_pBlocks);
    std::swap(m_pTextBlocks, other.m_pTextBlocks);
    std::swap(m_nMaxLength, other.m_nMaxLength);
    std::swap(m_nMinLength, other.m_nMinLength);
}

void CExStringList::AddTail(CExStringBatch& batch) {
    if (batch.m_nCount == 0) return;
    // m_nCount is an int, so a batch that would push it past INT_MAX is refused before anything
    // changes.
    if (batch.m_nCount > static_cast<size_t>(INT_MAX - m_nCount)) throw std::bad_alloc();

    batch.m_pHead->pPrev = m_pNodeTail;
    if (m_pNodeTail)
        m_pNodeTail->pNext = batch.m_pHead;
    else
        m_pNodeHead = batch.m_pHead;
    m_pNodeTail = batch.m_pTail;
    const bool bWasEmpty = m_nCount == 0;
    m_nCount += static_cast<int>(batch.m_nCount);
    // A length the list has forgotten stays forgotten, since not all of its lines were seen; a
    // known one absorbs the batch's. Example: a list with max unknown and min 3, given a batch
    // with max 10 and min 2, keeps max unknown and gets min 2.
    if (bWasEmpty || m_nMaxLength != -1) m_nMaxLength = std::max(m_nMaxLength, batch.m_nMaxLength);
    if (bWasEmpty || m_nMinLength != -1)
        m_nMinLength = m_nMinLength == -1 ? batch.m_nMinLength : std::min(m_nMinLength, batch.m_nMinLength);

    // Nodes the batch did not use become spares, the first of them coming off first.
    while (batch.m_pNodeEnd != batch.m_pNextNode)
        m_pNodeFree = new (--batch.m_pNodeEnd) CNode{m_pNodeFree, nullptr, CString()};

    // Puts the list's chain after the last block of the taken chain, so the list owns both chains
    // and the batch's destructor frees nothing.
    const auto adopt = [](CExPlex*& pChain, CExPlex*& pTaken) {
        if (!pTaken) return;
        CExPlex* pLast = pTaken;
        while (pLast->pNext)
            pLast = pLast->pNext;
        pLast->pNext = pChain;
        pChain = pTaken;
        pTaken = nullptr;
    };
    adopt(m_pBlocks, batch.m_pNodeBlocks);
    adopt(m_pTextBlocks, batch.m_pTextBlocks);
    // The batch is left empty and ready for new lines.
    batch.m_pHead = batch.m_pTail = nullptr;
    batch.m_nCount = 0;
    batch.m_nMaxLength = batch.m_nMinLength = -1;
    batch.m_pNextNode = batch.m_pNodeEnd = nullptr;
    batch.m_pNextText = batch.m_pTextEnd = nullptr;
    batch.m_nTextBytes = 0;
    batch.m_nBytes = 0;
}

void CExStringList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // A DWORD count followed by each line, the same layout the load branch reads.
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
        // Takes back exactly the lines this call added, so a failed load leaves the list as it
        // was, then rethrows.
        while (added-- > 0)
            RemoveTail();
        throw;
    }
}

int CExStringList::GetMaxLength() {
    // Only raises the remembered value, which is -1 after a reset; an empty list returns -1.
    for (const CNode* p = m_pNodeHead; p; p = p->pNext) {
        const int n = p->data.GetLength();
        if (n > m_nMaxLength) m_nMaxLength = n;
    }
    return m_nMaxLength;
}

int CExStringList::GetCachedMaxLength() {
    return m_nMaxLength == -1 ? GetMaxLength() : m_nMaxLength;
}

int CExStringList::GetMinLength() {
    for (const CNode* p = m_pNodeHead; p; p = p->pNext) {
        const int n = p->data.GetLength();
        if (m_nMinLength == -1 || n < m_nMinLength) m_nMinLength = n;
    }
    return m_nMinLength;
}

int CExStringList::GetCachedMinLength() {
    return m_nMinLength == -1 ? GetMinLength() : m_nMinLength;
}

int CExStringList::GetTotalLength() const noexcept {
    // Summed in 64 bits and clamped, so a total beyond INT_MAX returns INT_MAX.
    std::uint64_t nTotal = 0;
    for (const CNode* p = m_pNodeHead; p; p = p->pNext)
        nTotal += p->data.Size();
    return nTotal > INT_MAX ? INT_MAX : static_cast<int>(nTotal);
}

BOOL CExStringList::InsertOrdered(const char* newElement, bool bNoCase, bool bUnique) {
    // A linear scan: the new line goes before the first greater line, so it follows any equal
    // ones. Returns TRUE only when bUnique found an equal line and nothing was added.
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

void CExStringList::InsertSorted(const char* newElement) {
    InsertOrdered(newElement, false, false);
}
void CExStringList::InsertSortedNoCase(const char* newElement) {
    InsertOrdered(newElement, true, false);
}
BOOL CExStringList::InsertUniqueNoCase(const char* newElement) {
    return InsertOrdered(newElement, true, true);
}

void CExStringList::SortByDigits(int nKeyLength, BOOL bAscending) {
    if (nKeyLength < 1) return;

    // A least-significant-position-first bucket sort (non-digit, "0" … "9") over the nodes
    // themselves: the lines are relinked in their new order, never copied. Everything that can
    // fail is allocated before the list changes.
    const size_t n = static_cast<size_t>(m_nCount);
    std::vector<CNode*> order, scratch(n);
    order.reserve(n);
    for (CNode* p = m_pNodeHead; p; p = p->pNext)
        order.push_back(p);

    // Bucket 0 is a non-digit or a position past the line's end; "0" to "9" fall in buckets 1 to
    // 10.
    const auto bucket = [](const CNode* p, size_t pos) -> size_t {
        if (pos >= p->data.Size()) return 0;
        const char c = p->data.GetString()[pos];
        return c >= '0' && c <= '9' ? static_cast<size_t>(c - '0') + 1 : 0;
    };

    bool bRebuilt = false;
    // Positions run from nKeyLength - 1 down to 0, and each pass is a stable counting sort, so
    // later passes decide and earlier ones break ties. Example: "b2" and "a1" with key length 2:
    // position 1 puts "a1" first, and position 0 has no digits and ends the loop.
    for (size_t pos = static_cast<size_t>(nKeyLength); pos-- > 0;) {
        size_t count[11] = {};
        for (const CNode* p : order) {
            PumpOneMessage();
            ++count[bucket(p, pos)];
        }
        // No line has a digit here: the positions further left are not examined.
        if (count[0] == n) break;
        size_t start[11];
        // start[b] is where bucket b begins: the sum of all earlier counts.
        for (size_t b = 0, at = 0; b < 11; at += count[b], ++b)
            start[b] = at;
        for (CNode* p : order)
            scratch[start[bucket(p, pos)]++] = p;
        order.swap(scratch);
        for (int b = 0; b < 11; ++b)
            PumpOneMessage();
        bRebuilt = true;
    }
    if (!bAscending) {
        // Out into one bucket from the tail, and back.
        for (size_t i = 0; i < 2 * n; ++i)
            PumpOneMessage();
        // Reversing the ascending order also reverses lines with equal keys.
        std::reverse(order.begin(), order.end());
        bRebuilt = true;
    }

    // With no pass and no reversal, the links are left untouched.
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

CExStringBatch::~CExStringBatch() {
    RemoveAll();
}

void CExStringBatch::RemoveAll() noexcept {
    // Emptying each line first releases the heap buffers of lines too long for a slot; all other
    // text lives in the text blocks.
    for (CNode* p = m_pHead; p; p = p->pNext)
        p->data.Empty();
    if (m_pNodeBlocks) m_pNodeBlocks->FreeDataChain();
    if (m_pTextBlocks) m_pTextBlocks->FreeDataChain();
    m_pNodeBlocks = m_pTextBlocks = nullptr;
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    m_nMaxLength = m_nMinLength = -1;
    m_pNextNode = m_pNodeEnd = nullptr;
    m_pNextText = m_pTextEnd = nullptr;
    m_nTextBytes = 0;
    m_nBytes = 0;
}

void CExStringBatch::NewNodeBlock(size_t nNodes) {
    CExPlex* pBlock = CExPlex::Create(m_pNodeBlocks, nNodes, sizeof(CNode));
    // The new block becomes the current one; nodes left in the previous block stay unused and are
    // freed with the chain.
    m_pNextNode = static_cast<CNode*>(pBlock->data());
    m_pNodeEnd = m_pNextNode + nNodes;
}

void CExStringBatch::NewTextBlock(size_t nBytes) {
    CExPlex* pBlock = CExPlex::Create(m_pTextBlocks, nBytes, 1);
    m_pNextText = static_cast<char*>(pBlock->data());
    m_pTextEnd = m_pNextText + nBytes;
}

void CExStringBatch::Reserve(size_t nLines, size_t nBytes) {
    // A line takes at most its bytes and as much again as an empty line takes (its length, its
    // terminator and the alignment of the next slot).
    constexpr size_t kSlotExtra = CString::PlacedSize(0);
    // Guards the room computation below against size_t overflow. Example: 100 lines of 5000 bytes
    // in all need 5000 plus 100 times kSlotExtra bytes of text.
    if (nLines > (SIZE_MAX - nBytes) / kSlotExtra) throw std::bad_alloc();
    const size_t nRoom = nBytes + nLines * kSlotExtra;
    // A new block is made only when the current one has too little left.
    if (nLines > static_cast<size_t>(m_pNodeEnd - m_pNextNode)) NewNodeBlock(nLines);
    if (nRoom > static_cast<size_t>(m_pTextEnd - m_pNextText)) NewTextBlock(nRoom);
}

void CExStringBatch::Add(std::string_view line) {
    // Beyond the reservation, blocks grow with the batch.
    constexpr size_t kMinNodes = 64, kMinText = 16 * 1024;
    // New node blocks are as large as the batch so far, with at least 64 nodes, so their sizes
    // roughly double.
    if (m_pNextNode == m_pNodeEnd) NewNodeBlock(m_nCount > kMinNodes ? m_nCount : kMinNodes);
    CNode* pNode;
    if (line.size() > CString::kMaxPlacedLength) {
        // Too long for a slot: the line gets a heap buffer of its own.
        CString owned(line);
        pNode = new (m_pNextNode++) CNode{nullptr, m_pTail, std::move(owned)};
    } else {
        const size_t nSlot = CString::PlacedSize(line.size());
        if (nSlot > static_cast<size_t>(m_pTextEnd - m_pNextText))
            NewTextBlock(std::max({nSlot, kMinText, m_nTextBytes}));
        pNode = new (m_pNextNode++) CNode{nullptr, m_pTail, CString()};
        pNode->data.Place(m_pNextText, line);
        m_pNextText += nSlot;
        m_nTextBytes += nSlot;
    }
    if (m_pTail)
        m_pTail->pNext = pNode;
    else
        m_pHead = pNode;
    m_pTail = pNode;
    ++m_nCount;
    m_nBytes += line.size();
    // Lengths are clamped to INT_MAX for the int length fields.
    const int nLength = line.size() > INT_MAX ? INT_MAX : static_cast<int>(line.size());
    if (nLength > m_nMaxLength) m_nMaxLength = nLength;
    if (m_nMinLength == -1 || nLength < m_nMinLength) m_nMinLength = nLength;
}

void CExStringBatch::AddLines(std::string_view text) {
    while (!text.empty()) {
        // Each line keeps its LF, and a last piece without one is added as it is. Example: "a\nb"
        // adds "a\n" and "b".
        const void* pLf = std::memchr(text.data(), '\n', text.size());
        const size_t n =
            pLf ? static_cast<size_t>(static_cast<const char*>(pLf) - text.data()) + 1 : text.size();
        Add(text.substr(0, n));
        text.remove_prefix(n);
    }
}
