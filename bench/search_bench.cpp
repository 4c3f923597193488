// bmstrstr and mbstrstr against glibc's memmem and strstr, finding every occurrence of patterns of
// 4, 16 and 64 bytes (five of each, Japanese text taken from the corpus) in a Japanese corpus;
// ends with a table of MB/s and ratios to the peers.
//
//   search_bench --corpus=FILE [benchmark options]     (or VUX_SEARCH_CORPUS=FILE)
//
// FILE is Shift_JIS text, or JIS text (it has ESC bytes), which is converted line by line first.
// Generate one with: python3 "$GEN_CORPUS" --size 8MiB --only jis --outdir DIR
#include "byte_classes.h"
#include "tolva.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::string g_text;             // the Shift_JIS corpus, one zero-terminated string
constexpr size_t kPatterns = 5; // per length, from 10%, 30%, 50%, 70% and 90% into the corpus

bool load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    raw.erase(std::remove(raw.begin(), raw.end(), '\0'), raw.end());
    if (raw.find('\x1B') == std::string::npos) {
        g_text = std::move(raw);
        return true;
    }
    g_text.clear();
    g_text.reserve(raw.size());
    for (size_t at = 0; at < raw.size();) {
        size_t end = raw.find('\n', at);
        end = end == std::string::npos ? raw.size() : end + 1;
        std::string line = raw.substr(at, end - at);
        jis2sjis(line.data());
        g_text += line.c_str();
        at = end;
    }
    return true;
}

// A pattern of m bytes of Japanese text from the line at fraction `at` of the corpus: it starts on
// a lead byte, ends on a character boundary and holds no line end.
std::string pick_pattern(size_t m, double at) {
    size_t i = g_text.rfind('\n', static_cast<size_t>(static_cast<double>(g_text.size()) * at));
    i = i == std::string::npos ? 0 : i + 1;
    while (i + m < g_text.size()) {
        const std::string window = g_text.substr(i, m);
        size_t walk = 0;
        while (walk < m)
            walk += tolva::is_lead(static_cast<unsigned char>(window[walk])) ? 2 : 1;
        if (tolva::is_lead(static_cast<unsigned char>(window[0])) && walk == m &&
            window.find_first_of("\r\n") == std::string::npos)
            return window;
        i += tolva::is_lead(static_cast<unsigned char>(g_text[i])) ? 2 : 1;
        if (g_text[i - 1] == '\n' || g_text[i] == '\r') {
            // stay on character boundaries: restart after the line end
            const size_t nl = g_text.find('\n', i);
            if (nl == std::string::npos) break;
            i = nl + 1;
        }
    }
    return {};
}

using Search = size_t (*)(const std::string& pattern);
using Patterns = std::vector<std::string>;

// Each counts the occurrences, searching on from the byte after each match.
size_t count_bmstrstr(const std::string& pattern) {
    bminitialize(pattern.c_str());
    size_t n = 0;
    for (const char* p = bmstrstr(g_text.c_str(), pattern.c_str()); p; p = bmstrstr(p + 1, pattern.c_str()))
        ++n;
    return n;
}

size_t count_memmem(const std::string& pattern) {
    size_t n = 0;
    const char* end = g_text.data() + g_text.size();
    for (const char* p = g_text.data();; ++p) {
        p = static_cast<const char*>(memmem(p, static_cast<size_t>(end - p), pattern.data(), pattern.size()));
        if (!p) return n;
        ++n;
    }
}

size_t count_mbstrstr(const std::string& pattern) {
    size_t n = 0;
    for (const char* p = mbstrstr(g_text.c_str(), pattern.c_str()); p; p = mbstrstr(p + 1, pattern.c_str()))
        ++n;
    return n;
}

size_t count_strstr(const std::string& pattern) {
    size_t n = 0;
    for (const char* p = strstr(g_text.c_str(), pattern.c_str()); p; p = strstr(p + 1, pattern.c_str()))
        ++n;
    return n;
}

// One iteration finds every occurrence of each pattern: a pass over the corpus per pattern.
void run(benchmark::State& state, Search search, const Patterns& patterns, size_t expected) {
    for (auto _ : state) {
        size_t n = 0;
        for (const std::string& pattern : patterns)
            n += search(pattern);
        if (n != expected) {
            state.SkipWithError("the searches disagree on the number of matches");
            break;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * patterns.size() * g_text.size()));
    state.counters["matches"] = static_cast<double>(expected);
}

// Collects MB/s per benchmark name for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0 || r.run_type != Run::RT_Iteration) continue;
            const double seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
            mbps[r.benchmark_name()] = static_cast<double>(g_text.size() * kPatterns) / seconds / 1e6;
        }
    }
    std::map<std::string, double> mbps;
};

} // namespace

int main(int argc, char** argv) {
    std::string path;
    if (const char* env = std::getenv("VUX_SEARCH_CORPUS")) path = env;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--corpus=", 9) == 0)
            path = argv[i] + 9;
        else
            args.push_back(argv[i]);
    }
    if (path.empty() || !load(path)) {
        std::fprintf(stderr,
                     "usage: %s --corpus=FILE (or VUX_SEARCH_CORPUS=FILE): Shift_JIS or JIS text%s%s\n",
                     argv[0], path.empty() ? "" : "; cannot read ", path.c_str());
        return 2;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    const size_t lengths[] = {4, 16, 64};
    for (size_t m : lengths) {
        Patterns patterns;
        size_t expected = 0;
        for (size_t k = 0; k < kPatterns; ++k) {
            patterns.push_back(pick_pattern(m, (2.0 * static_cast<double>(k) + 1) / (2.0 * kPatterns)));
            if (patterns.back().empty()) {
                std::fprintf(stderr, "no %zu-byte pattern found in the corpus\n", m);
                return 2;
            }
            expected += count_memmem(patterns.back());
        }
        const std::string suffix = "/" + std::to_string(m);
        benchmark::RegisterBenchmark(("bmstrstr" + suffix).c_str(), run, count_bmstrstr, patterns, expected);
        benchmark::RegisterBenchmark(("memmem" + suffix).c_str(), run, count_memmem, patterns, expected);
        benchmark::RegisterBenchmark(("mbstrstr" + suffix).c_str(), run, count_mbstrstr, patterns, expected);
        benchmark::RegisterBenchmark(("strstr" + suffix).c_str(), run, count_strstr, patterns, expected);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\ncorpus: %zu bytes of Shift_JIS text\n", g_text.size());
    std::printf("%-8s %12s %12s %9s %12s %12s %9s\n", "pattern", "bmstrstr", "memmem", "bm/mm", "mbstrstr",
                "strstr", "str/mb");
    for (size_t m : lengths) {
        const std::string s = "/" + std::to_string(m);
        const double bm = reporter.mbps["bmstrstr" + s], mm = reporter.mbps["memmem" + s];
        const double mb = reporter.mbps["mbstrstr" + s], st = reporter.mbps["strstr" + s];
        auto rate = [](double v) {
            return v > 0 ? std::to_string(static_cast<long>(v)) + " MB/s" : std::string("-");
        };
        auto ratio = [](double a, double b) {
            char text[32] = "-";
            if (a > 0 && b > 0) std::snprintf(text, sizeof text, "%.2f", a / b);
            return std::string(text);
        };
        std::printf("%-8zu %12s %12s %9s %12s %12s %9s\n", m, rate(bm).c_str(), rate(mm).c_str(),
                    ratio(bm, mm).c_str(), rate(mb).c_str(), rate(st).c_str(), ratio(st, mb).c_str());
    }
    std::printf("targets: bm/mm >= 0.5 for 16 bytes; str/mb <= 3 (mbstrstr within 3 times strstr's time)\n");
    benchmark::Shutdown();
    return 0;
}
