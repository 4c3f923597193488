// Ranks labelled cases in one process, for bench/ranker_accuracy.py: reads lines
// "ID<TAB>BYTES_HEX<TAB>EXPECTED_UTF8_HEX" from standard input and writes
// "ID<TAB>RANK<TAB>UNDECIDED<TAB>CHAIN<TAB>NANOSECONDS<TAB>GAP", RANK being the place (1, 2, ...) of
// the candidate whose text is the expected one, 0 when none is, and GAP the log-score by which the
// first leads the second (what the undecided margin is compared with; empty with one candidate). With
// RANK_DEBUG set, every candidate goes to standard error with its log-score (the start of its text; all of it
// with RANK_DEBUG=2).
#include "DecodeRanker.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const size_t a = line.find('\t');
        const size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string id = line.substr(0, a);
        const std::string bytes = FromHex(std::string_view(line).substr(a + 1, b - a - 1));
        const std::string expected = FromHex(std::string_view(line).substr(b + 1));
        const auto start = std::chrono::steady_clock::now();
        const CDecodeRanking ranking = RankDecodings(bytes);
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                .count();
        if (std::getenv("RANK_DEBUG"))
            for (const CDecodeCandidate& c : ranking.candidates)
                std::fprintf(stderr, "  %-40s %8.2f %.3f %s\n", c.chain.Name().c_str(), c.logScore, c.score,
                             (std::getenv("RANK_DEBUG")[0] == '2' ? c.text : c.text.substr(0, 120)).c_str());
        size_t rank = 0;
        for (size_t i = 0; i < ranking.candidates.size() && rank == 0; ++i)
            if (ranking.candidates[i].text == expected) rank = i + 1;
        std::string gap;
        if (ranking.candidates.size() >= 2)
            gap = std::to_string(ranking.candidates[0].logScore - ranking.candidates[1].logScore);
        std::printf("%s\t%zu\t%d\t%s\t%lld\t%s\n", id.c_str(), rank, ranking.bUndecided ? 1 : 0,
                    ranking.candidates.empty() ? "" : ranking.candidates[0].chain.Name().c_str(),
                    static_cast<long long>(ns), gap.c_str());
    }
    return 0;
}
