// The line list against std::list<std::string> (the same shape: one node and one text block per
// line) on the document's heavy paths: filling 1,000,000 lines of 80 bytes, summing their
// lengths, emptying. Compare the two in the same run; absolute times depend on the machine.
//
// RemoveAll gives the freed heap back to the system, so the next fill faults fresh pages in; the
// std::list peers trim the heap the same way (TrimHeap) to start from the same state, and
// BM_StdList_Clear shows the price of a clear that keeps the memory.
//
// BM_Memory reports what a filled list costs on the heap (glibc mallinfo2, chunk overhead
// included) against its text bytes: heap_per_text is that ratio.
#include "ExStringList.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

void TrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

constexpr int kLines = 1'000'000;

std::vector<std::string> MakeLines(size_t nLength) {
    std::vector<std::string> lines(kLines);
    for (int i = 0; i < kLines; ++i) {
        std::string s(nLength - 2, static_cast<char>('A' + i % 26));
        s += "\r\n";
        lines[static_cast<size_t>(i)] = std::move(s);
    }
    return lines;
}

const std::vector<std::string>& Lines80() {
    static const std::vector<std::string> lines = MakeLines(80);
    return lines;
}

void BM_ExStringList_AddTail(benchmark::State& state) {
    const auto& lines = Lines80();
    for (auto _ : state) {
        CExStringList list;
        for (const auto& s : lines)
            list.AddTail(s.c_str());
        benchmark::DoNotOptimize(list.GetTailPosition());
        state.PauseTiming();
        list.RemoveAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * kLines * 80);
}

void BM_StdList_PushBack(benchmark::State& state) {
    const auto& lines = Lines80();
    for (auto _ : state) {
        std::list<std::string> list;
        for (const auto& s : lines)
            list.emplace_back(s.c_str());
        benchmark::DoNotOptimize(list.back().data());
        state.PauseTiming();
        list.clear();
        TrimHeap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * kLines * 80);
}

void BM_ExStringList_GetTotalLength(benchmark::State& state) {
    CExStringList list;
    for (const auto& s : Lines80())
        list.AddTail(s.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.GetTotalLength());
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_StdList_TotalLength(benchmark::State& state) {
    std::list<std::string> list;
    for (const auto& s : Lines80())
        list.emplace_back(s);
    for (auto _ : state) {
        std::uint64_t n = 0;
        for (const auto& s : list)
            n += s.size();
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// RemoveAll includes giving the freed heap back to the system.
void BM_ExStringList_RemoveAll(benchmark::State& state) {
    const auto& lines = Lines80();
    for (auto _ : state) {
        state.PauseTiming();
        CExStringList list;
        for (const auto& s : lines)
            list.AddTail(s.c_str());
        state.ResumeTiming();
        list.RemoveAll();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void StdListClear(benchmark::State& state, bool bTrim) {
    const auto& lines = Lines80();
    for (auto _ : state) {
        state.PauseTiming();
        std::list<std::string> list;
        for (const auto& s : lines)
            list.emplace_back(s);
        state.ResumeTiming();
        list.clear();
        if (bTrim) TrimHeap();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_StdList_ClearAndTrim(benchmark::State& state) {
    StdListClear(state, true);
}
void BM_StdList_Clear(benchmark::State& state) {
    StdListClear(state, false);
}

#if defined(__GLIBC__)
size_t HeapInUse() {
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

void BM_Memory(benchmark::State& state) {
    const size_t nLength = static_cast<size_t>(state.range(0));
    const auto lines = MakeLines(nLength);
    double ratio = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        CExStringList list;
        for (const auto& s : lines)
            list.AddTail(s.c_str());
        const size_t after = HeapInUse();
        ratio = static_cast<double>(after - before) / static_cast<double>(nLength * kLines);
    }
    state.counters["heap_per_text"] = ratio;
    state.counters["line_bytes"] = static_cast<double>(nLength);
}
BENCHMARK(BM_Memory)->Arg(80)->Arg(40)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK(BM_ExStringList_AddTail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdList_PushBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExStringList_GetTotalLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdList_TotalLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExStringList_RemoveAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdList_ClearAndTrim)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdList_Clear)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
