#include "TextModel.h"

#include "ChainCharsets.h"

#include <algorithm>
#include <memory>

namespace {

#include "RankerModel.inc"

// The Basic Multilingual Plane looked up directly: class and log-probability of each character.
struct CBmpTable {
    unsigned char cls[0x10000];
    float logp[0x10000];
};

unsigned char ClassBySearch(char32_t cp) noexcept {
    const auto* end = std::end(kClassRuns);
    const auto* it = std::upper_bound(std::begin(kClassRuns), end, cp,
                                      [](char32_t c, const auto& run) { return c < run.first; });
    return (it - 1)->cls;
}

float LogPBySearch(char32_t cp, unsigned char cls) noexcept {
    const auto* end = std::end(kSeenLogP);
    const auto* it = std::lower_bound(std::begin(kSeenLogP), end, cp,
                                      [](const auto& seen, char32_t c) { return seen.cp < c; });
    if (it != end && it->cp == cp) return it->logp;
    return kUnseenLogP[cls];
}

const CBmpTable& Bmp() {
    static const std::unique_ptr<CBmpTable> table = [] {
        auto t = std::make_unique<CBmpTable>();
        size_t run = 0;
        const size_t nRuns = std::size(kClassRuns);
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            while (run + 1 < nRuns && kClassRuns[run + 1].first <= cp)
                ++run;
            t->cls[cp] = kClassRuns[run].cls;
            t->logp[cp] = kUnseenLogP[t->cls[cp]];
        }
        for (const auto& seen : kSeenLogP)
            if (seen.cp < 0x10000) t->logp[seen.cp] = seen.logp;
        return t;
    }();
    return *table;
}

} // namespace

unsigned char TextClassOf(char32_t cp) noexcept {
    return cp < 0x10000 ? Bmp().cls[cp] : ClassBySearch(cp);
}

TextStats ScoreText(std::string_view utf8) {
    const CBmpTable& bmp = Bmp();
    TextStats stats;
    unsigned prev = kLineEnd;
    double logP = 0;
    for (size_t at = 0; at < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, at);
        unsigned cls;
        float lp;
        if (cp < 0x10000) {
            cls = bmp.cls[cp];
            lp = bmp.logp[cp];
        } else {
            cls = ClassBySearch(cp);
            lp = LogPBySearch(cp, static_cast<unsigned char>(cls));
        }
        logP += kTransitionLogP[prev][cls] + lp;
        prev = cls;
        ++stats.nChars;
        if (cp >= 0x80) ++stats.nNonAscii;
        if (cls == kInvalid) ++stats.nInvalid;
        if (cls == kControl) ++stats.nControls;
        if (cls == kPrivateUse) ++stats.nPrivateUse;
    }
    stats.logP = logP;
    return stats;
}
