/*
 * Submit puts each block into m_inFlight, which owns it and keeps input order, and, unless it ran
 * inline, also into m_todo, the blocks still waiting for a thread. Workers pop m_todo under
 * m_mutex, convert outside the lock, then mark the block done and signal m_blockDone. Take hands
 * back the front of m_inFlight once it is done. Threads start on the first Submit that is not done
 * inline. m_bTaken lets Drain wait only for the blocks a thread is running.
 */
#include "BlockPipeline.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace {

std::thread StartThread(std::function<void()> run) {
    return std::thread(std::move(run));
}

// StartWorkers reads it once; a null given to SetThreadStarter puts the default back.
std::atomic<CBlockPipeline::ThreadStarter> g_pfnStartThread{StartThread};

} // namespace

CBlockPipeline::ThreadStarter CBlockPipeline::SetThreadStarter(ThreadStarter pfnStart) noexcept {
    return g_pfnStartThread.exchange(pfnStart ? pfnStart : StartThread);
}

unsigned CBlockPipeline::WorkersBesideCaller() noexcept {
    // Past about sixteen threads the memory bus, not the cores, sets the pace.
    constexpr unsigned kMaxThreads = 16;
    // hardware_concurrency may report 0, which gives no workers and inline conversion; 8 cores
    // give 7 workers and 32 give 15.
    const unsigned cores = std::min(std::thread::hardware_concurrency(), kMaxThreads);
    return cores > 1 ? cores - 1 : 0;
}

CBlockPipeline::CBlockPipeline(WorkFunction work, unsigned nWorkers, bool bCallerHelps)
    : m_work(std::move(work)), m_nWorkers(nWorkers), m_bCallerHelps(bCallerHelps) {}

CBlockPipeline::~CBlockPipeline() {
    // Drain first, so that m_todo is empty and no block is mid-conversion when m_bStop lets the
    // workers return.
    Drain();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_workReady.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CBlockPipeline::Run(CBlock& block, unsigned nSlot) noexcept {
    try {
        m_work(block, nSlot);
    } catch (...) {
        // The exception is kept with its block so that Take rethrows it on the caller's thread, in
        // input order.
        block.m_error = std::current_exception();
    }
}

void CBlockPipeline::StartWorkers() {
    m_threads.reserve(m_nWorkers);
    // Set before any start, so a failed start is not retried by later Submits.
    m_bStarted = true;
    const ThreadStarter pfnStart = g_pfnStartThread.load();
    for (unsigned i = 0; i < m_nWorkers; ++i) {
        try {
            m_threads.push_back(pfnStart([this, i] { WorkerLoop(i); }));
        } catch (const std::system_error&) {
            break; // no more threads to be had: those that started do the work
        }
    }
}

void CBlockPipeline::WorkerLoop(unsigned nSlot) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_workReady.wait(lock, [this] { return m_bStop || !m_todo.empty(); });
        // Returns only once m_bStop is set and nothing waits; blocks still queued are converted
        // first.
        if (m_todo.empty()) return;
        CBlock* block = m_todo.front();
        m_todo.pop_front();
        block->m_bTaken = true;
        lock.unlock();
        Run(*block, nSlot);
        lock.lock();
        // Set under the lock so that the predicates in Take and Drain see it.
        block->m_bDone = true;
        m_blockDone.notify_all();
    }
}

void CBlockPipeline::Submit(std::unique_ptr<CBlock> block, bool bLast) {
    block->m_error = nullptr;
    block->m_bTaken = false;
    block->m_bDone = false;
    bool bInline = m_nWorkers == 0;
    if (!bInline && !m_bStarted) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A small input (or its last block with nothing else in flight): no thread is worth
        // starting for it.
        bInline = bLast && m_inFlight.empty();
    }
    if (!bInline && !m_bStarted) StartWorkers();
    // No thread could start: this one does the work.
    if (m_bStarted && m_threads.empty()) bInline = true;
    // Not yet visible to any worker, so the block is marked done without the lock; it still goes
    // into m_inFlight so that Take returns it in order.
    if (bInline) {
        Run(*block, CallerSlot());
        block->m_bDone = true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!block->m_bDone) m_todo.push_back(block.get());
    m_inFlight.push_back(std::move(block));
    m_workReady.notify_one();
}

std::unique_ptr<CBlockPipeline::CBlock> CBlockPipeline::Take(bool bWait) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_inFlight.empty()) return nullptr;
    // Only the front matters: a later block finished early still waits its turn.
    while (!m_inFlight.front()->m_bDone) {
        if (!bWait) return nullptr;
        if (m_bCallerHelps && !m_todo.empty()) {
            CBlock* block = m_todo.front();
            m_todo.pop_front();
            block->m_bTaken = true;
            lock.unlock();
            Run(*block, CallerSlot());
            lock.lock();
            block->m_bDone = true;
            // The helped block may not be the front, so the loop checks the front again.
            continue;
        }
        m_blockDone.wait(lock, [this] { return m_inFlight.front()->m_bDone; });
    }
    std::unique_ptr<CBlock> block = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    lock.unlock();
    // The failed block is already popped, so the next Take goes on with the block after it.
    if (block->m_error) std::rethrow_exception(block->m_error);
    return block;
}

size_t CBlockPipeline::InFlight() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inFlight.size();
}

void CBlockPipeline::Drain() noexcept {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_todo.clear();
    for (auto& block : m_inFlight)
        if (block->m_bTaken) m_blockDone.wait(lock, [&] { return block->m_bDone; });
    m_inFlight.clear();
}
