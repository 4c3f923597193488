#include "TextModel.h"

#include "ChainCharsets.h"

#include <algorithm>
#include <memory>

namespace {

#include "RankerModel.inc"

constexpr size_t kKanaBlockCount = std::size(kKanaBlocks);
constexpr size_t kKanaBlockSize = 0x60;

// The Basic Multilingual Plane looked up directly: class and log-probability of each character,
// and of each kana after a kana of its block.
struct CBmpTable {
    unsigned char cls[0x10000];
    float logp[0x10000];
    float kanaPair[kKanaBlockCount][kKanaBlockSize][kKanaBlockSize];
};

// The kana block of a code point and its place in it, or false.
bool KanaPlace(char32_t cp, size_t& block, size_t& at) noexcept {
    for (block = 0; block < kKanaBlockCount; ++block) {
        if (cp >= kKanaBlocks[block][0] && cp < kKanaBlocks[block][0] + kKanaBlocks[block][1]) {
            at = cp - kKanaBlocks[block][0];
            return true;
        }
    }
    return false;
}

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
        // The texts end their lines with LF; a line ended with CR (or CR LF) is as likely.
        t->logp['\r'] = t->logp['\n'];
        // A pair never seen: the weight its first kana leaves (none seen after it: all of it).
        for (size_t block = 0; block < kKanaBlockCount; ++block)
            for (size_t a = 0; a < kKanaBlockSize; ++a)
                for (size_t b = 0; b < kKanaBlockSize; ++b)
                    t->kanaPair[block][a][b] = t->logp[kKanaBlocks[block][0] + b];
        for (const auto& backoff : kKanaBackoffLogP) {
            size_t block, a;
            if (!KanaPlace(backoff.prev, block, a)) continue;
            for (size_t b = 0; b < kKanaBlockSize; ++b)
                t->kanaPair[block][a][b] += backoff.logp;
        }
        for (const auto& pair : kKanaPairLogP) {
            size_t block, a, b;
            if (KanaPlace(pair.prev, block, a) && KanaPlace(pair.cp, block, b))
                t->kanaPair[block][a][b] = pair.logp;
        }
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
    char32_t prevCp = 0;
    double logP = 0;
    for (size_t at = 0; at < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, at);
        // CR LF is one line end, as a lone LF or CR is.
        if (cp == '\n' && prevCp == '\r') {
            prevCp = cp;
            continue;
        }
        unsigned cls;
        float lp;
        if (cp < 0x10000) {
            cls = bmp.cls[cp];
            lp = bmp.logp[cp];
            size_t block, a, blockB, b;
            if (cls == prev && (cls == kHiragana || cls == kKatakana || cls == kHalfKana) &&
                KanaPlace(prevCp, block, a) && KanaPlace(cp, blockB, b) && blockB == block)
                lp = bmp.kanaPair[block][a][b];
        } else {
            cls = ClassBySearch(cp);
            lp = LogPBySearch(cp, static_cast<unsigned char>(cls));
        }
        logP += kTransitionLogP[prev][cls] + lp;
        prev = cls;
        prevCp = cp;
        ++stats.nChars;
        if (cp >= 0x80) ++stats.nNonAscii;
        if (cls == kInvalid) ++stats.nInvalid;
        if (cls == kControl) ++stats.nControls;
        if (cls == kPrivateUse) ++stats.nPrivateUse;
    }
    stats.logP = logP;
    return stats;
}
