#include "ExPlex.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

TEST(ExPlex, CreateLinksNewestFirstAndFreeDataChainFreesAll) {
    CExPlex* pHead = nullptr;
    CExPlex* first = CExPlex::Create(pHead, 10, 24);
    EXPECT_EQ(pHead, first);
    EXPECT_EQ(first->pNext, nullptr);
    EXPECT_EQ(first->nMax, 10u);
    EXPECT_EQ(first->nCur, 0u);
    // The elements start right after the header and the whole block is usable.
    EXPECT_EQ(static_cast<char*>(first->data()), reinterpret_cast<char*>(first) + sizeof(CExPlex));
    std::memset(first->data(), 0xAB, 10 * 24);

    CExPlex* second = CExPlex::Create(pHead, 3, 8);
    EXPECT_EQ(pHead, second);
    EXPECT_EQ(second->pNext, first);
    EXPECT_EQ(second->nMax, 3u);

    pHead->FreeDataChain(); // the leak checker of the sanitizer build sees anything left behind
}

TEST(ExPlex, ImpossibleSizesThrowAndLeaveTheChainAlone) {
    CExPlex* pHead = nullptr;
    CExPlex* first = CExPlex::Create(pHead, 1, 1);
    EXPECT_THROW(CExPlex::Create(pHead, ULONG_MAX, 24), std::bad_alloc);
    EXPECT_THROW(CExPlex::Create(pHead, 0x10000000UL, ULONG_MAX / 2), std::bad_alloc);
    EXPECT_EQ(pHead, first);
    pHead->FreeDataChain();
}

// The allocator a test puts in decides every block's memory, from any thread: a null from it is
// std::bad_alloc with the chain as it was, and putting back null restores std::malloc.
TEST(ExPlex, AllocatorStandsInForMalloc) {
    static int s_nCalls;
    s_nCalls = 0;
    const CExPlex::Allocator pfnOld = CExPlex::SetAllocator(
        [](size_t nBytes) -> void* { return ++s_nCalls == 2 ? nullptr : std::malloc(nBytes); });
    CExPlex* pHead = nullptr;
    CExPlex* first = CExPlex::Create(pHead, 4, 8);
    EXPECT_THROW(CExPlex::Create(pHead, 4, 8), std::bad_alloc);
    EXPECT_EQ(pHead, first);
    EXPECT_EQ(s_nCalls, 2);
    CExPlex::SetAllocator(nullptr);
    CExPlex::Create(pHead, 4, 8);
    EXPECT_EQ(s_nCalls, 2);
    pHead->FreeDataChain();
    CExPlex::SetAllocator(pfnOld);
}

} // namespace
