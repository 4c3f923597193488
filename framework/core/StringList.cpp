/*
 * Node blocks come from malloc, each headed by a link to the block taken before it, so RemoveAll
 * can walk that chain and free every block once the base class has forgotten its nodes.
 */
#include "StringList.h"

#include <cstdlib>
#include <new>

struct CStringList::CBlock {
    CBlock* pNext;
    CNode* Nodes() noexcept { return reinterpret_cast<CNode*>(this + 1); }
};

CStringList::CStringList(int nBlockSize) : CStringNodeList(nBlockSize) {}

CStringList::~CStringList() {
    RemoveAll();
}

void* CStringList::AllocateNodeBlock(size_t nNodes) {
    static_assert(sizeof(CBlock) % alignof(CNode) == 0);
    auto* pBlock = static_cast<CBlock*>(std::malloc(sizeof(CBlock) + nNodes * sizeof(CNode)));
    if (!pBlock) throw std::bad_alloc();
    pBlock->pNext = m_pBlocks;
    m_pBlocks = pBlock;
    return pBlock->Nodes();
}

void CStringList::RemoveAll() noexcept {
    // Strings are emptied before their blocks go, since free runs no destructors.
    ForgetNodes();
    while (m_pBlocks) {
        CBlock* pNext = m_pBlocks->pNext;
        std::free(m_pBlocks);
        m_pBlocks = pNext;
    }
}
