// CStringList: an ordered, doubly linked list of byte strings (the operations of CStringNodeList).
// Nodes come in blocks of nBlockSize; blocks go back only in RemoveAll and the destructor.
#pragma once

#include "StringNodeList.h"

class CStringList : public CStringNodeList {
public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList() override;

    int GetSize() const noexcept { return m_nCount; }

    using CStringNodeList::AddHead;
    using CStringNodeList::AddTail;
    // Copies every string of the other list (which may be this one), keeping its order.
    void AddHead(const CStringList* pNewList) { AddHeadCopies(*pNewList); }
    void AddTail(const CStringList* pNewList) { AddTailCopies(*pNewList); }

    void RemoveAll() noexcept;

private:
    struct CBlock;

    void* AllocateNodeBlock(size_t nNodes) override;

    CBlock* m_pBlocks = nullptr;
};
