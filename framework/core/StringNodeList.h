// CStringNodeList: the doubly linked chain of byte strings under both string lists (CStringList
// here, CExStringList of the document). Nodes come in blocks that the list above allocates in its
// own way and frees in its RemoveAll; a removed node goes on a spare chain and is reused before a
// new block is taken. A POSITION is the address of a node and stays valid until that node is
// removed. Allocation failure throws std::bad_alloc and leaves the list unchanged.
#pragma once

#include "CString.h"
#include "WinTypes.h"

#include <cstddef>

class CStringNodeList {
public:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        CString data;
    };

    CStringNodeList(const CStringNodeList&) = delete;
    CStringNodeList& operator=(const CStringNodeList&) = delete;

    int GetCount() const noexcept { return m_nCount; }
    BOOL IsEmpty() const noexcept { return m_nCount == 0; }

    POSITION GetHeadPosition() const noexcept { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const noexcept { return reinterpret_cast<POSITION>(m_pNodeTail); }
    // The string at rPosition; rPosition moves to the next / previous node (NULL past the end).
    CString& GetNext(POSITION& rPosition);
    const CString& GetNext(POSITION& rPosition) const;
    CString& GetPrev(POSITION& rPosition);
    const CString& GetPrev(POSITION& rPosition) const;

    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;
    void SetAt(POSITION pos, const char* newElement);
    void SetAt(POSITION pos, const CString& newElement);
    // The list must not be empty.
    CString& GetHead();
    const CString& GetHead() const;
    CString& GetTail();
    const CString& GetTail() const;

    POSITION AddHead(const char* newElement);
    POSITION AddHead(const CString& newElement);
    POSITION AddTail(const char* newElement);
    POSITION AddTail(const CString& newElement);
    POSITION AddTail(CString&& newElement);

    // A NULL position means AddHead / AddTail.
    POSITION InsertBefore(POSITION position, const char* newElement);
    POSITION InsertAfter(POSITION position, const char* newElement);

    // The list must not be empty.
    CString RemoveHead();
    CString RemoveTail();
    void RemoveAt(POSITION position) noexcept;

    // The first node after startAfter (from the head when NULL) whose string equals value byte
    // for byte; NULL if none.
    POSITION Find(const char* value, POSITION startAfter = nullptr) const;
    // The node at a zero-based index; NULL when the index is negative or not below the count.
    POSITION FindIndex(int nIndex) const noexcept;

protected:
    // A block size below 1 becomes 10.
    explicit CStringNodeList(int nBlockSize);
    // The list above frees its nodes and blocks in its own destructor.
    virtual ~CStringNodeList() = default;

    // Room for nNodes nodes in a new block of the list above's own, or std::bad_alloc.
    virtual void* AllocateNodeBlock(size_t nNodes) = 0;

    // Copies every string of the other list (which may be this one), keeping its order, in front
    // of / behind the existing ones; undone whole on failure.
    void AddHeadCopies(const CStringNodeList& other);
    void AddTailCopies(const CStringNodeList& other);

    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode) noexcept;
    CNode* LinkNew(CNode* pPrev, CNode* pNext, CString&& data);
    // Forgets every node after emptying its string; the blocks are the caller's to free.
    void ForgetNodes() noexcept;
    // Exchanges every node (the free ones too) and the block size with the other list; the list
    // above exchanges the blocks that hold them.
    void SwapNodes(CStringNodeList& other) noexcept;

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    CNode* m_pNodeFree = nullptr;
    int m_nBlockSize;
};
