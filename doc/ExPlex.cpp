/*
 * Allocates blocks of list elements through a replaceable allocator and frees whole chains of
 * them. Create links each new block in front of the caller's head pointer; FreeDataChain follows
 * pNext from one block and frees it and every block after it.
 */
#include "ExPlex.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

static_assert(sizeof(CExPlex) == 16, "the elements start 16 bytes into a block");

static std::atomic<CExPlex::Allocator> g_pfnAllocate{std::malloc};

CExPlex::Allocator CExPlex::SetAllocator(Allocator pfnAllocate) noexcept {
    return g_pfnAllocate.exchange(pfnAllocate ? pfnAllocate : std::malloc);
}

CExPlex* CExPlex::Create(CExPlex*& pHead, unsigned long nMax, unsigned long cbElement) {
    // Refused before any allocation: counts that do not fit nMax, and sizes where the header plus
    // the elements would overflow size_t.
    if (nMax > std::numeric_limits<std::uint32_t>::max() ||
        (cbElement && nMax > (std::numeric_limits<size_t>::max() - sizeof(CExPlex)) / cbElement))
        throw std::bad_alloc();
    auto* p = static_cast<CExPlex*>(
        g_pfnAllocate.load(std::memory_order_relaxed)(sizeof(CExPlex) + nMax * cbElement));
    if (!p) throw std::bad_alloc();
    p->nMax = static_cast<std::uint32_t>(nMax);
    p->nCur = 0;
    p->pNext = pHead;
    pHead = p;
    return p;
}

void CExPlex::FreeDataChain() noexcept {
    CExPlex* p = this;
    while (p) {
        CExPlex* pFollowing = p->pNext;
        std::free(p);
        p = pFollowing;
    }
}
