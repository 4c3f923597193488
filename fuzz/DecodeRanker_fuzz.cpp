// The ranker never crashes, ranks no two candidates with the same text, and every candidate's text
// is what its chain gives from the ranked bytes.
#include "ApplyChain.h"
#include "DecodeRanker.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RankOptions options;
    options.bLfLines = size > 0 && (data[0] & 1) != 0;
    options.nSampleLimit = 4096;
    const CDecodeRanking ranking = RankDecodings(bytes, options);
    if (ranking.candidates.empty() || ranking.nSample > size) std::abort();
    const std::string_view sample = bytes.substr(0, ranking.nSample);
    for (size_t i = 0; i < ranking.candidates.size(); ++i) {
        const CDecodeCandidate& c = ranking.candidates[i];
        const auto text = ApplyChain(c.chain, sample, options.bLfLines);
        if (!text || *text != c.text || !(c.score >= 0 && c.score <= 1)) std::abort();
        const auto parsed = CDecodeChain::Parse(c.chain.Name());
        if (!parsed || !(*parsed == c.chain)) std::abort();
        for (size_t j = 0; j < i; ++j)
            if (ranking.candidates[j].text == c.text) std::abort();
    }
    return 0;
}
