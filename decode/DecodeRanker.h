// Which decoding is it? The ranker enumerates decoding chains over bytes (transfer, ESC repair,
// charset, up to two mojibake reversals), scores each decoded text by how likely it is as written
// text (the text model) and by how likely the chain is, and ranks them. Large inputs are ranked on
// a sample taken from their start, cut at a line end; apply the chosen chain to the whole input
// with ApplyChain.
#pragma once

#include "DecodeChain.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CDecodeCandidate {
    CDecodeChain chain;
    double score = 0;    // 0 to 1: the candidate's share among all candidates
    double logScore = 0; // the text's log-probability plus the chain's
    std::string text;    // the decoded sample, UTF-8
};

struct CDecodeRanking {
    std::vector<CDecodeCandidate> candidates; // best first; no two with the same text
    // The best two give different texts and their scores are too close to tell apart.
    bool bUndecided = false;
    size_t nSample = 0; // bytes of the input ranked (all of it unless it was larger than the limit)
};

struct RankOptions {
    bool bLfLines = false;           // a bare LF ends a line as CR LF does (QP soft breaks)
    size_t nSampleLimit = 16 * 1024; // bytes ranked at most
    double margin = 2.0;             // log-score gap below which the best two are undecided
};

CDecodeRanking RankDecodings(std::string_view bytes, const RankOptions& options = {});

// The mojibake layers that the ranker tries to undo, in a fixed order.
std::span<const Reversal> RankedReversals() noexcept;

// Where a sample of at most `limit` bytes of bytes ends: after the last line end within it, or at
// limit when there is none (kept even for UTF-16 with a byte-order mark).
size_t SampleEnd(std::string_view bytes, size_t limit) noexcept;
