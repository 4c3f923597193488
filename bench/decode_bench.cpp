// The in-place line routines on mail-like text, line by line as their callers run them: each line
// is copied into a work buffer and rewritten there. BM_Copy is that copy alone, the ceiling.
#include "Cp932.h"
#include "DecodeQP.h"
#include "DecodeURL.h"
#include "JisToSjis.h"
#include "LineJoiner.h"
#include "RestoreEscLine.h"
#include "tolva.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One text line as JIS X 0208 codes and ASCII words: {code or 0 for ASCII, ASCII byte}.
struct Unit {
    // A JIS X 0208 code, row in the high byte and cell in the low byte; 0 marks an ASCII unit.
    unsigned code;
    // Used only when code is 0.
    char ascii;
};

// Produces the same text on every run because the random generator has a fixed seed. Each line
// aims for a display width of 20 to 75 columns, counting ASCII as 1 and kanji as 2. The inner runs
// do not check that target, so a line can go past it.
std::vector<std::vector<Unit>> MakeText(size_t lines) {
    std::mt19937 rng(20240601);
    std::vector<std::vector<Unit>> text(lines);
    for (auto& line : text) {
        const size_t columns = 20 + rng() % 56;
        for (size_t width = 0; width < columns;) {
            // One chunk in five is an ASCII word of 2 to 9 letters followed by a space; the others
            // are runs of 2 to 19 double-width characters.
            if (rng() % 5 == 0) {
                for (auto k = 2 + rng() % 8; k > 0; --k, ++width)
                    line.push_back({0, static_cast<char>('a' + rng() % 26)});
                line.push_back({0, ' '});
                ++width;
            } else {
                for (auto k = 2 + rng() % 18; k > 0; --k, width += 2) {
                    // Mostly hiragana (row 0x24) and kanji rows 0x30..0x4F.
                    const unsigned row = rng() % 2 ? 0x24 : 0x30 + rng() % 0x20;
                    // The cell is 0x21 to 0x73. For example, row 0x24 with cell 0x22 gives code
                    // 0x2422.
                    line.push_back({row << 8 | static_cast<unsigned>(0x21 + rng() % 0x53), 0});
                }
            }
        }
    }
    return text;
}

// Built once, with 16000 lines. Each encoder below renders this same text, so the benchmarks
// measure the same content in different encodings.
const std::vector<std::vector<Unit>>& Text() {
    static const auto text = MakeText(16000);
    return text;
}

// An escape is written only where the text switches between double-byte and ASCII: ESC $ B before
// a double-byte run and ESC ( B after it.
Lines Jis() {
    Lines out;
    for (const auto& units : Text()) {
        std::string s;
        bool bKanji = false;
        for (const Unit& u : units) {
            if (u.code && !bKanji) s += "\x1b$B";
            if (!u.code && bKanji) s += "\x1b(B";
            bKanji = u.code != 0;
            if (u.code) {
                s += static_cast<char>(u.code >> 8);
                s += static_cast<char>(u.code & 0xFF);
            } else {
                s += u.ascii;
            }
        }
        // A line that ends inside double-byte text is switched back to ASCII here, so every line
        // starts and ends in ASCII.
        if (bKanji) s += "\x1b(B";
        out.push_back(s + "\r\n");
    }
    return out;
}

Lines Euc() {
    Lines out;
    for (const auto& units : Text()) {
        std::string s;
        for (const Unit& u : units) {
            if (u.code) {
                // Sets the high bit of both bytes; code 0x2422 becomes the bytes 0xA4 0xA2.
                s += static_cast<char>((u.code >> 8) | 0x80);
                s += static_cast<char>((u.code & 0xFF) | 0x80);
            } else {
                s += u.ascii;
            }
        }
        out.push_back(s + "\r\n");
    }
    return out;
}

Lines Sjis() {
    Lines out;
    for (const auto& units : Text()) {
        std::string s;
        for (const Unit& u : units) {
            if (u.code) {
                // tolva::JisToSjis converts the code, and its result is written high byte first.
                const unsigned sjis = tolva::JisToSjis(u.code);
                s += static_cast<char>(sjis >> 8);
                s += static_cast<char>(sjis & 0xFF);
            } else {
                s += u.ascii;
            }
        }
        out.push_back(s + "\r\n");
    }
    return out;
}

// Quoted-printable physical lines of at most 76 bytes, soft breaks "=" CR LF between them.
Lines QuotedPrintable(const Lines& lines) {
    Lines out;
    for (const std::string& line : lines) {
        std::string cur;
        for (size_t i = 0; i + 2 < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            char tok[4];
            // The equals sign, control bytes such as ESC and any byte above 0x7E become =XX. tok
            // has room for those three characters and the NUL.
            if (b == '=' || b < 0x20 || b > 0x7E)
                std::snprintf(tok, sizeof tok, "=%02X", b);
            else
                tok[0] = static_cast<char>(b), tok[1] = 0;
            // A token is never split across lines. At most 75 payload bytes go on a line, plus the
            // equals sign of the soft break, which keeps each physical line within 76.
            if (cur.size() + std::strlen(tok) > 75) {
                out.push_back(cur + "=\r\n");
                cur.clear();
            }
            cur += tok;
        }
        out.push_back(cur + "\r\n");
    }
    return out;
}

// Every byte that is not a letter or digit as %XX; the line end stays.
Lines UrlEncoded(const Lines& lines) {
    Lines out;
    for (const std::string& line : lines) {
        std::string s;
        for (size_t i = 0; i + 2 < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            // Testing for values below 0x80 keeps the result independent of the locale. Every
            // other byte becomes %XX, so a space becomes %20 and the Shift_JIS byte 0x82 becomes
            // %82.
            if (std::isalnum(b) && b < 0x80) {
                s += static_cast<char>(b);
            } else {
                char tok[4];
                std::snprintf(tok, sizeof tok, "%%%02X", b);
                s += tok;
            }
        }
        out.push_back(s + "\r\n");
    }
    return out;
}

// Counts the line ends as well, so the throughput figures are based on input bytes.
size_t Bytes(const Lines& lines) {
    size_t n = 0;
    for (const auto& line : lines)
        n += line.size();
    return n;
}

// Copies each line into the work buffer and applies op to it there.
template <class Op> void RunLines(benchmark::State& state, const Lines& lines, Op op) {
    // 64 KiB is more than any generated line needs.
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        for (const std::string& line : lines) {
            // Copies the terminating NUL as well, because op receives only a pointer to the line.
            std::memcpy(buffer.data(), line.c_str(), line.size() + 1);
            op(buffer.data());
            benchmark::DoNotOptimize(buffer.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(lines)));
}

// Uses the same lines as BM_DecodeQP with an empty op, so the gap between the two is the cost of
// decoding.
void BM_Copy(benchmark::State& state) {
    static const Lines lines = QuotedPrintable(Jis());
    RunLines(state, lines, [](char*) {});
}

void BM_DecodeQP(benchmark::State& state) {
    static const Lines lines = QuotedPrintable(Jis());
    RunLines(state, lines, DecodeQP);
}

// A whole Quoted-printable body, soft breaks and all, decoded into another buffer as the mail
// decoder does; BM_CopyText is a memcpy of the same bytes, the ceiling.
const std::string& QuotedPrintableText() {
    // The QP lines joined into one text, with the soft breaks kept.
    static const std::string text = [] {
        std::string s;
        for (const std::string& line : QuotedPrintable(Jis()))
            s += line;
        return s;
    }();
    return text;
}

void BM_CopyText(benchmark::State& state) {
    const std::string& text = QuotedPrintableText();
    std::vector<char> out(text.size());
    for (auto _ : state) {
        std::memcpy(out.data(), text.data(), text.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DecodeQuotedPrintableText(benchmark::State& state) {
    const std::string& text = QuotedPrintableText();
    // The output buffer is the same size as the input.
    std::vector<char> out(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeQuotedPrintableText(text.data(), text.size(), out.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DecodeURL(benchmark::State& state) {
    // Built from the Shift_JIS lines, so decoding gives back Shift_JIS bytes.
    static const Lines lines = UrlEncoded(Sjis());
    RunLines(state, lines, DecodeURL);
}

void BM_jis2sjis(benchmark::State& state) {
    static const Lines lines = Jis();
    RunLines(state, lines, jis2sjis);
}

void BM_euc2sjis(benchmark::State& state) {
    static const Lines lines = Euc();
    RunLines(state, lines, euc2sjis);
}

// Lost ESC bytes: the JIS lines with every ESC taken out.
void BM_RestoreEscLine(benchmark::State& state) {
    // Every ESC is erased from the JIS lines, which leaves the bare $B and (B sequences behind.
    static const Lines lines = [] {
        Lines out = Jis();
        for (std::string& line : out)
            std::erase(line, '\x1b');
        return out;
    }();
    // Reused across lines, so once it has grown, assign copies into the storage it already holds.
    std::string work;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            work.assign(line);
            RestoreEscLine(work);
            benchmark::DoNotOptimize(work.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(lines)));
}

// A fresh joiner on each pass keeps state from carrying over between passes. take only keeps each
// logical line's data alive.
template <class Joiner> void Join(benchmark::State& state, const Lines& lines) {
    for (auto _ : state) {
        Joiner joiner;
        const auto take = [](std::span<char> logical) { benchmark::DoNotOptimize(logical.data()); };
        for (const std::string& line : lines)
            joiner.Feed(line, take);
        // Called after the last physical line with the same callback.
        joiner.Finish(take);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(lines)));
}

void BM_CSoftBreakJoiner(benchmark::State& state) {
    static const Lines lines = QuotedPrintable(Jis());
    Join<CSoftBreakJoiner>(state, lines);
}

// URL lines wrapped at 76 bytes, so that escapes are cut by the line ends.
void BM_CContinuationJoiner(benchmark::State& state) {
    // A line of 200 bytes becomes pieces of 76, 76 and 48 bytes, each with its own CR LF. A %XX
    // escape can therefore be cut between pieces.
    static const Lines lines = [] {
        Lines out;
        for (const std::string& line : UrlEncoded(Sjis()))
            for (size_t i = 0; i < line.size(); i += 76)
                out.push_back(line.substr(i, 76) + "\r\n");
        return out;
    }();
    Join<CContinuationJoiner>(state, lines);
}

void BM_Cp932ToUtf8(benchmark::State& state) {
    static const std::string text = [] {
        std::string s;
        for (const std::string& line : Sjis())
            s += line;
        return s;
    }();
    // A first call outside the timed loop, so whatever that call costs does not fall into the
    // measurement.
    Cp932ToUtf8(std::string_view("warm-up"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp932ToUtf8(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Cp932FromUtf8(benchmark::State& state) {
    static const std::string text = [] {
        std::string s;
        for (const std::string& line : Sjis())
            s += line;
        // The text is converted to UTF-8 here, so the benchmark converts it back and counts UTF-8
        // bytes.
        return Cp932ToUtf8(s);
    }();
    Cp932FromUtf8(std::string_view("warm-up"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp932FromUtf8(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

// Each benchmark is registered with the library's default settings; none sets a time unit or a
// fixed iteration count.
BENCHMARK(BM_Copy);
BENCHMARK(BM_DecodeQP);
BENCHMARK(BM_CopyText);
BENCHMARK(BM_DecodeQuotedPrintableText);
BENCHMARK(BM_DecodeURL);
BENCHMARK(BM_jis2sjis);
BENCHMARK(BM_euc2sjis);
BENCHMARK(BM_RestoreEscLine);
BENCHMARK(BM_CSoftBreakJoiner);
BENCHMARK(BM_CContinuationJoiner);
BENCHMARK(BM_Cp932ToUtf8);
BENCHMARK(BM_Cp932FromUtf8);

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
