// Blocks of work done on worker threads and handed back in the order they came: the caller's
// thread cuts its input into blocks (runs of whole logical lines, so each converts on its own)
// and submits them, worker threads convert them (by default one per core beside the caller's), and
// the caller takes the results in order.
// An input that is one block is done on the caller's thread without starting a thread. A thread
// that cannot start is no failure: the blocks go to the threads that did start, or are done on
// the caller's thread when none did. vuxconv streams files through it; the paste converts the
// clipboard's text through it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CBlockPipeline {
public:
    // One block of work: derive from it to carry the input and the result.
    class CBlock {
    public:
        CBlock() = default;
        CBlock(const CBlock&) = delete;
        CBlock& operator=(const CBlock&) = delete;
        virtual ~CBlock() = default;

    private:
        friend class CBlockPipeline;
        std::exception_ptr m_error;
        bool m_bTaken = false; // a worker has it
        bool m_bDone = false;
    };

    // Converts one block, on a worker thread or on the caller's. nSlot tells which thread runs it
    // (0 to SlotCount() - 1, the caller's being CallerSlot()), so that each may keep working state
    // of its own. An exception it throws comes out of Take for that block.
    using WorkFunction = std::function<void(CBlock& block, unsigned nSlot)>;

    // With bCallerHelps, a caller waiting in Take converts waiting blocks itself meanwhile (for a
    // caller with nothing else to do while it waits).
    explicit CBlockPipeline(WorkFunction work, unsigned nWorkers = WorkersBesideCaller(),
                            bool bCallerHelps = false);
    // Drops the blocks still waiting, waits for those being converted and ends the threads.
    ~CBlockPipeline();
    CBlockPipeline(const CBlockPipeline&) = delete;
    CBlockPipeline& operator=(const CBlockPipeline&) = delete;

    // One fewer than the machine's cores (at most sixteen), none on a single core: the caller's
    // thread keeps a core for reading and writing, or converts too when it helps.
    static unsigned WorkersBesideCaller() noexcept;
    unsigned WorkerCount() const noexcept { return m_nWorkers; }
    unsigned SlotCount() const noexcept { return m_nWorkers + 1; }
    unsigned CallerSlot() const noexcept { return m_nWorkers; }

    // Hands a block over; bLast says that no block follows it. Without workers, or when the last
    // block is the only one in flight and no thread has started, it is converted at once.
    void Submit(std::unique_ptr<CBlock> block, bool bLast);
    // The oldest block not yet taken, once converted. When it is not ready: null, or with bWait
    // the wait for it (helping, when the caller helps). Null when nothing is in flight. Rethrows
    // what its conversion threw.
    std::unique_ptr<CBlock> Take(bool bWait);
    // Blocks submitted and not yet taken.
    size_t InFlight() const;
    // Drops the blocks still waiting and waits for those being converted.
    void Drain() noexcept;

    // Starts one worker thread running `run`, or throws std::system_error as std::thread does when
    // the system has no thread to give. Tests put a stand-in that fails at a chosen start; returns
    // the one it replaces.
    using ThreadStarter = std::thread (*)(std::function<void()> run);
    static ThreadStarter SetThreadStarter(ThreadStarter pfnStart) noexcept;
    // Threads running now (fewer than WorkerCount() when some could not start).
    unsigned StartedCount() const noexcept { return static_cast<unsigned>(m_threads.size()); }

private:
    void Run(CBlock& block, unsigned nSlot) noexcept;
    void StartWorkers();
    void WorkerLoop(unsigned nSlot);

    WorkFunction m_work;
    unsigned m_nWorkers;
    bool m_bCallerHelps;
    mutable std::mutex m_mutex;
    std::condition_variable m_workReady, m_blockDone;
    std::deque<CBlock*> m_todo;
    std::deque<std::unique_ptr<CBlock>> m_inFlight; // in input order
    std::vector<std::thread> m_threads;
    bool m_bStarted = false; // the threads were asked for (some may not have come)
    bool m_bStop = false;
};
