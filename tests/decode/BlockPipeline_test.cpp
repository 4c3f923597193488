#include "BlockPipeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct NumberBlock : CBlockPipeline::CBlock {
    int n = 0;
    int doubled = 0;
    unsigned nSlot = ~0u;
    std::thread::id thread;
};

// Work of uneven length, so that later blocks often finish before earlier ones.
void Double(CBlockPipeline::CBlock& block, unsigned nSlot) {
    auto& b = static_cast<NumberBlock&>(block);
    volatile unsigned spin = 0;
    for (int i = 0; i < (7 - b.n % 7) * 20000; ++i)
        spin = spin + 1;
    if (b.n == 13) throw std::runtime_error("thirteen");
    b.doubled = 2 * b.n;
    b.nSlot = nSlot;
    b.thread = std::this_thread::get_id();
}

std::unique_ptr<NumberBlock> Numbered(int n) {
    auto block = std::make_unique<NumberBlock>();
    block->n = n;
    return block;
}

NumberBlock* AsNumber(const std::unique_ptr<CBlockPipeline::CBlock>& block) {
    return static_cast<NumberBlock*>(block.get());
}

TEST(CBlockPipeline, HandsBlocksBackInTheOrderTheyCame) {
    for (const unsigned nWorkers : {0u, 1u, 4u}) {
        for (const bool bHelps : {false, true}) {
            CBlockPipeline pipeline(Double, nWorkers, bHelps);
            EXPECT_EQ(pipeline.SlotCount(), nWorkers + 1);
            int nNext = 0;
            const auto check = [&](const std::unique_ptr<CBlockPipeline::CBlock>& block) {
                NumberBlock* b = AsNumber(block);
                EXPECT_EQ(b->n, nNext) << nWorkers << bHelps;
                EXPECT_EQ(b->doubled, 2 * nNext) << nWorkers << bHelps;
                EXPECT_LT(b->nSlot, pipeline.SlotCount()) << nWorkers << bHelps;
                if (nWorkers == 0) EXPECT_EQ(b->nSlot, pipeline.CallerSlot());
                ++nNext;
            };
            // Taken as they become ready while more come, as vuxconv does, then the rest.
            for (int n = 0; n < 12; ++n) {
                pipeline.Submit(Numbered(n), false);
                while (auto block = pipeline.Take(pipeline.InFlight() > 3))
                    check(block);
            }
            pipeline.Submit(Numbered(12), true);
            while (auto block = pipeline.Take(true))
                check(block);
            EXPECT_EQ(nNext, 13) << nWorkers << bHelps;
            EXPECT_EQ(pipeline.InFlight(), 0u);
        }
    }
}

TEST(CBlockPipeline, AnInputOfOneBlockStartsNoThread) {
    CBlockPipeline pipeline(Double, 4);
    pipeline.Submit(Numbered(1), true);
    auto block = pipeline.Take(false); // done at once
    ASSERT_TRUE(block);
    EXPECT_EQ(AsNumber(block)->doubled, 2);
    EXPECT_EQ(AsNumber(block)->nSlot, pipeline.CallerSlot());
    EXPECT_EQ(AsNumber(block)->thread, std::this_thread::get_id());
    EXPECT_FALSE(pipeline.Take(true));

    // With more than one block the workers convert them.
    pipeline.Submit(Numbered(2), false);
    pipeline.Submit(Numbered(3), true);
    for (int n = 2; n <= 3; ++n) {
        block = pipeline.Take(true);
        ASSERT_TRUE(block);
        EXPECT_EQ(AsNumber(block)->n, n);
        EXPECT_NE(AsNumber(block)->nSlot, pipeline.CallerSlot());
        EXPECT_NE(AsNumber(block)->thread, std::this_thread::get_id());
    }
}

TEST(CBlockPipeline, AFailureComesOutWithItsBlockAndStopsNothingElse) {
    for (const unsigned nWorkers : {0u, 3u}) {
        CBlockPipeline pipeline(Double, nWorkers);
        for (int n = 10; n < 16; ++n)
            pipeline.Submit(Numbered(n), n == 15);
        for (int n = 10; n < 13; ++n)
            EXPECT_EQ(AsNumber(pipeline.Take(true))->n, n) << nWorkers;
        EXPECT_THROW(pipeline.Take(true), std::runtime_error) << nWorkers;
        for (int n = 14; n < 16; ++n)
            EXPECT_EQ(AsNumber(pipeline.Take(true))->n, n) << nWorkers;
    }

    // Blocks still waiting when the caller gives up are dropped; those being converted are
    // waited for, so the pipeline can go at once.
    CBlockPipeline pipeline(Double, 2);
    for (int n = 0; n < 40; ++n)
        pipeline.Submit(Numbered(n), false);
    pipeline.Drain();
    EXPECT_EQ(pipeline.InFlight(), 0u);
    EXPECT_FALSE(pipeline.Take(true));
    for (int n = 0; n < 40; ++n)
        pipeline.Submit(Numbered(n), false); // the destructor drains
}

// Starts threads until g_nStartsLeft runs out, then fails as the system does when it has no more.
unsigned g_nStartsLeft = 0;
std::thread FailingStarter(std::function<void()> run) {
    if (g_nStartsLeft == 0)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
    --g_nStartsLeft;
    return std::thread(std::move(run));
}

// A thread that cannot start is no failure: the threads that did start, or the caller's own
// thread when none did, do every block, and the blocks come back in order.
TEST(CBlockPipeline, ThreadsThatCannotStartLeaveTheWorkToOthers) {
    for (const unsigned nStarting : {0u, 2u}) {
        for (const bool bHelps : {false, true}) {
            g_nStartsLeft = nStarting;
            const CBlockPipeline::ThreadStarter pfnOld = CBlockPipeline::SetThreadStarter(FailingStarter);
            {
                CBlockPipeline pipeline(Double, 4, bHelps);
                int nNext = 0;
                const auto check = [&](const std::unique_ptr<CBlockPipeline::CBlock>& block) {
                    NumberBlock* b = AsNumber(block);
                    EXPECT_EQ(b->n, nNext) << nStarting << bHelps;
                    EXPECT_EQ(b->doubled, 2 * nNext) << nStarting << bHelps;
                    EXPECT_TRUE(b->nSlot < nStarting || b->nSlot == pipeline.CallerSlot()) << b->nSlot;
                    if (nStarting == 0) EXPECT_EQ(b->thread, std::this_thread::get_id());
                    ++nNext;
                };
                for (int n = 0; n < 12; ++n) {
                    pipeline.Submit(Numbered(n), n == 11);
                    while (auto block = pipeline.Take(pipeline.InFlight() > 3))
                        check(block);
                }
                while (auto block = pipeline.Take(true))
                    check(block);
                EXPECT_EQ(nNext, 12) << nStarting << bHelps;
                EXPECT_EQ(pipeline.StartedCount(), nStarting);
            }
            CBlockPipeline::SetThreadStarter(pfnOld);
        }
    }
}

} // namespace
