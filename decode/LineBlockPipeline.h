// Line conversion on several threads, as the paste and vuxconv do it: the caller cuts its text into
// blocks of whole logical lines (Cutter().BlockEnd or LastCut) and submits them; every thread of a
// CBlockPipeline, the caller's included, converts them with a CLineWorker of its own made for the
// same steps; the caller takes the blocks back in the order they went in. The caller deals in its
// own block type only: which thread has which worker, and the block's base class, stay in here.
#pragma once

#include "BlockPipeline.h"
#include "ByteBuffer.h"
#include "LineConverter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The base of a block of lines: derive from it to carry the input and what becomes of it.
using CLineBlock = CBlockPipeline::CBlock;

// What one thread converts with, kept from block to block.
struct CLineWorker {
    explicit CLineWorker(const LineSteps& steps) : converter(steps) {}
    CLineConverter converter;
    CByteBuffer scratch; // room for a block's text, for work that must not write into its input
};

template <class Block> class CLineBlockPipeline {
    static_assert(std::is_base_of_v<CLineBlock, Block>, "a block derives from CLineBlock");

public:
    // Converts one block, on a worker thread or on the caller's; an exception it throws comes out
    // of Take for that block.
    using Work = std::function<void(Block& block, CLineWorker& worker)>;

    // nWorkers and bCallerHelps as for CBlockPipeline.
    CLineBlockPipeline(const LineSteps& steps, Work work,
                       unsigned nWorkers = CBlockPipeline::WorkersBesideCaller(), bool bCallerHelps = false)
        : m_work(std::move(work)),
          m_pipeline([this](CLineBlock& block, unsigned nSlot) { Run(block, nSlot); }, nWorkers,
                     bCallerHelps) {
        UseSteps(steps);
    }

    // New steps for the blocks that follow; only while no block is in flight.
    void UseSteps(const LineSteps& steps) {
        m_workers.clear();
        for (unsigned i = 0; i < m_pipeline.SlotCount(); ++i)
            m_workers.push_back(std::make_unique<CLineWorker>(steps));
    }

    // The caller's converter, for finding where a block may end.
    const CLineConverter& Cutter() const { return m_workers[m_pipeline.CallerSlot()]->converter; }

    // Hands a block over; bLast says that no block follows it.
    void Submit(std::unique_ptr<Block> block, bool bLast) { m_pipeline.Submit(std::move(block), bLast); }
    // The oldest block not yet taken, once converted (see CBlockPipeline::Take).
    std::unique_ptr<Block> Take(bool bWait) {
        return std::unique_ptr<Block>(static_cast<Block*>(m_pipeline.Take(bWait).release()));
    }
    // Blocks submitted and not yet taken.
    size_t InFlight() const { return m_pipeline.InFlight(); }
    unsigned WorkerCount() const noexcept { return m_pipeline.WorkerCount(); }
    // Drops the blocks still waiting and waits for those being converted.
    void Drain() noexcept { m_pipeline.Drain(); }

private:
    void Run(CLineBlock& block, unsigned nSlot) { m_work(static_cast<Block&>(block), *m_workers[nSlot]); }

    Work m_work;
    std::vector<std::unique_ptr<CLineWorker>> m_workers; // one per thread, the caller's last
    CBlockPipeline m_pipeline;                           // last: its threads end before what they use goes
};
