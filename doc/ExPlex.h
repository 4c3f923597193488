// CExPlex: one block of list nodes. A header (the next block, the element count, a spare field)
// is followed directly by nMax elements. Blocks form a chain, newest first, freed all at once.
#pragma once

#include <cstdint>

struct CExPlex {
    CExPlex* pNext;
    std::uint32_t nMax;
    std::uint32_t nCur; // 0 at creation, otherwise unused

    // Allocates a block of nMax elements of cbElement bytes each and links it in front of pHead.
    // Throws std::bad_alloc (pHead unchanged) when memory runs out or the size cannot be had.
    static CExPlex* Create(CExPlex*& pHead, unsigned long nMax, unsigned long cbElement);
    // Frees this block and every block after it.
    void FreeDataChain() noexcept;
    // The first element, just past the header.
    void* data() noexcept { return this + 1; }
};
