#include "TextScan.h"

#include <cstdint>
#include <cstring>

namespace {

// Sixteen bytes compared at once (a vector extension both compilers provide); a comparison gives
// 0xFF in every lane that matches.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
constexpr size_t kLanes = sizeof(Bytes16);
// A lane of the counter holds at most 255 matches.
constexpr size_t kChunksPerRound = 255;

CTextExtent ScanBytewise(const char* text, size_t size, size_t nLineFeeds) noexcept {
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == 0) return {i, nLineFeeds};
        nLineFeeds += text[i] == '\n';
    }
    return {size, nLineFeeds};
}

} // namespace

CTextExtent ScanText(const char* text, size_t size) noexcept {
    const Bytes16 zero = {};
    const Bytes16 lf = zero + static_cast<unsigned char>('\n');
    size_t nDone = 0;
    size_t nLineFeeds = 0;
    while (size - nDone >= kLanes) {
        size_t nChunks = (size - nDone) / kLanes;
        if (nChunks > kChunksPerRound) nChunks = kChunksPerRound;
        Bytes16 count = {};
        Bytes16 zeros = {};
        for (size_t i = 0; i < nChunks; ++i) {
            Bytes16 chunk;
            std::memcpy(&chunk, text + nDone + i * kLanes, kLanes);
            count -= reinterpret_cast<Bytes16>(chunk == lf); // each match adds one
            zeros |= reinterpret_cast<Bytes16>(chunk == zero);
        }
        std::uint64_t halves[2];
        std::memcpy(halves, &zeros, sizeof halves);
        if ((halves[0] | halves[1]) != 0) break; // the text ends in this round: found byte by byte
        for (size_t lane = 0; lane < kLanes; ++lane)
            nLineFeeds += count[lane];
        nDone += nChunks * kLanes;
    }
    const CTextExtent rest = ScanBytewise(text + nDone, size - nDone, nLineFeeds);
    return {nDone + rest.nLength, rest.nLineFeeds};
}
