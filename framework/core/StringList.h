// CStringList: an ordered, doubly linked list of byte strings. Nodes come in blocks of
// nBlockSize and a removed node is reused before a new block is taken; blocks go back only in
// RemoveAll and the destructor. A POSITION is the address of a node and stays valid until that
// node is removed. Allocation failure throws std::bad_alloc and leaves the list unchanged.
#pragma once

#include "CString.h"
#include "WinTypes.h"

class CStringList {
public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList();
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;

    int GetCount() const noexcept { return m_nCount; }
    int GetSize() const noexcept { return m_nCount; }
    BOOL IsEmpty() const noexcept { return m_nCount == 0; }

    // The list must not be empty.
    CString& GetHead();
    const CString& GetHead() const;
    CString& GetTail();
    const CString& GetTail() const;
    CString RemoveHead();
    CString RemoveTail();

    POSITION AddHead(const char* newElement);
    POSITION AddHead(const CString& newElement);
    POSITION AddTail(const char* newElement);
    POSITION AddTail(const CString& newElement);
    POSITION AddTail(CString&& newElement);
    // Copies every string of the other list (which may be this one), keeping its order.
    void AddHead(const CStringList* pNewList);
    void AddTail(const CStringList* pNewList);

    void RemoveAll() noexcept;

    POSITION GetHeadPosition() const noexcept;
    POSITION GetTailPosition() const noexcept;
    // The string at rPosition; rPosition moves on (NULL past the end).
    CString& GetNext(POSITION& rPosition);
    const CString& GetNext(POSITION& rPosition) const;
    CString& GetPrev(POSITION& rPosition);
    const CString& GetPrev(POSITION& rPosition) const;

    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;
    void SetAt(POSITION pos, const char* newElement);
    void SetAt(POSITION pos, const CString& newElement);
    void RemoveAt(POSITION position) noexcept;

    // A NULL position means AddHead / AddTail.
    POSITION InsertBefore(POSITION position, const char* newElement);
    POSITION InsertAfter(POSITION position, const char* newElement);

    // The first node after startAfter (from the head when NULL) whose string equals value byte
    // for byte; NULL if none.
    POSITION Find(const char* value, POSITION startAfter = nullptr) const;
    // The node at a zero-based index, or NULL when the index is out of range.
    POSITION FindIndex(int nIndex) const;

private:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        CString data;
    };
    struct CBlock;

    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode) noexcept;
    CNode* LinkNew(CNode* pPrev, CNode* pNext, CString&& data);

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    CNode* m_pNodeFree = nullptr;
    CBlock* m_pBlocks = nullptr;
    int m_nBlockSize;
};
