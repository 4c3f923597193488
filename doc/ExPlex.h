// CExPlex: one block of list nodes. A header (the next block, the element count, a spare field)
// is followed directly by nMax elements. Blocks form a chain, newest first, freed all at once.
#pragma once

#include <cstddef>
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

    // Where blocks get their memory: std::malloc, or a stand-in that a test puts to make a chosen
    // allocation fail (return null) and see what a command leaves when memory runs out. Called
    // from any thread. Returns the one it replaces; null puts std::malloc back.
    using Allocator = void* (*)(size_t nBytes);
    static Allocator SetAllocator(Allocator pfnAllocate) noexcept;
};
