#include "ConvPipeline.h"

#include "Cp932.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kBlockSize = 1 << 18; // small enough to stay in cache, large enough to hand over rarely
constexpr uint64_t kProgressFrom = 64ull << 20;

// A percentage on standard error, redrawn in place, for inputs that take a while.
class CProgress {
public:
    CProgress(const std::string& name, uint64_t size)
        : m_name(name), m_size(size), m_bShown(size > kProgressFrom && isatty(STDERR_FILENO)) {}
    ~CProgress() {
        if (m_bShown && m_last >= 0)
            std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_name.size()) + 20, "");
    }
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void Update(uint64_t done) {
        if (!m_bShown) return;
        const int percent = static_cast<int>(done >= m_size ? 100 : done * 100 / m_size);
        if (percent == m_last) return;
        m_last = percent;
        std::fprintf(stderr, "\rvuxconv: %s %3d%%", m_name.c_str(), percent);
        std::fflush(stderr);
    }

private:
    std::string m_name;
    uint64_t m_size;
    bool m_bShown;
    int m_last = -1;
};

// Turns every CR LF into LF in place; a CR at the very end is left out and reported.
bool CompactCrLf(CByteBuffer& text) {
    if (text.IsEmpty()) return false;
    char* const buf = text.Data();
    const char* const end = buf + text.Size();
    char* w = buf;
    const char* r = buf;
    bool bCrHeld = false;
    for (;;) {
        const void* cr = std::memchr(r, '\r', static_cast<size_t>(end - r));
        const char* stop = cr ? static_cast<const char*>(cr) : end;
        if (w != r) std::memmove(w, r, static_cast<size_t>(stop - r));
        w += stop - r;
        r = stop;
        if (!cr) break;
        if (r + 1 == end) {
            bCrHeld = true;
            break;
        }
        if (r[1] != '\n') *w++ = '\r'; // a CR on its own stays
        ++r;
    }
    text.Resize(static_cast<size_t>(w - buf));
    return bCrHeld;
}

// Decodes CP932 bytes to UTF-8 at the end of out; returns the bytes used (all but a lead byte
// left at the end when bFinal is false).
size_t AppendUtf8(const char* data, size_t length, bool bFinal, CByteBuffer& out) {
    const size_t at = out.Size();
    out.Resize(at + Cp932Utf8Bound(length));
    size_t consumed = 0;
    const size_t n = Cp932ToUtf8({data, length}, out.Data() + at, bFinal, consumed);
    out.Resize(at + n);
    return consumed;
}

LineSteps StepsOf(const ConvOptions& options) {
    LineSteps steps;
    steps.decode = options.decode == Decoding::Url    ? LineDecoding::Url
                   : options.decode == Decoding::None ? LineDecoding::None
                                                      : LineDecoding::QuotedPrintable;
    steps.bRestoreEsc = options.bRestoreEsc;
    steps.bJis = options.bJis;
    steps.bEuc = options.bEuc;
    return steps;
}

} // namespace

CConvPipeline::CConvPipeline(const ConvOptions& options, COutput& output)
    : m_options(options), m_output(output), m_steps(StepsOf(options)),
      m_pipeline(m_steps, [this](Block& block, CLineWorker& worker) { Work(block, worker.converter); }) {}

CConvPipeline::~CConvPipeline() = default;

void CConvPipeline::UseSteps(const LineSteps& steps) {
    if (steps.decode == m_steps.decode && steps.bRestoreEsc == m_steps.bRestoreEsc &&
        steps.bJis == m_steps.bJis && steps.bEuc == m_steps.bEuc)
        return;
    m_steps = steps;
    m_pipeline.UseSteps(m_steps);
}

void CConvPipeline::ConvertFile(int fd, const std::string& name, uint64_t size, std::string_view prefix) {
    CProgress progress(name, size);
    uint64_t done = prefix.size();
    m_carry.Clear();
    m_carry.Append(prefix.data(), prefix.size());
    m_bModeKnown = false;
    m_bLfLines = false;
    m_bEof = false;
    const size_t maxInFlight = m_pipeline.WorkerCount() + 2;
    try {
        for (;;) {
            // Write whatever is ready, in order.
            while (std::unique_ptr<Block> block =
                       m_pipeline.Take(m_bEof || m_pipeline.InFlight() >= maxInFlight)) {
                Emit(*block);
                m_spare.push_back(std::move(block));
            }
            if (m_bEof) break;

            std::unique_ptr<Block> block;
            if (!m_spare.empty()) {
                block = std::move(m_spare.back());
                m_spare.pop_back();
            } else {
                block = std::make_unique<Block>();
            }
            ReadBlock(fd, name, *block, done);
            progress.Update(done);
            const bool bLast = block->bLast;
            m_pipeline.Submit(std::move(block), bLast);
        }
    } catch (...) {
        m_pipeline.Drain();
        throw;
    }
    EndFile();
}

// Reads into the buffer's spare room until it holds at least `limit` bytes or the input ends.
void CConvPipeline::FillTo(int fd, const std::string& name, CByteBuffer& in, size_t limit, uint64_t& done) {
    while (!m_bEof && in.Size() < limit) {
        const ssize_t n = ::read(fd, in.Data() + in.Size(), in.Capacity() - 1 - in.Size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemError("read", name, errno);
        }
        if (n == 0) m_bEof = true;
        in.Resize(in.Size() + static_cast<size_t>(n));
        done += static_cast<uint64_t>(n);
    }
}

// Reads up to a cut after which a new logical line begins (or to the end of the input).
bool CConvPipeline::ReadBlock(int fd, const std::string& name, Block& block, uint64_t& done) {
    CByteBuffer& in = block.input;
    in.Clear();
    in.Reserve(kBlockSize + 1);
    in.Append(m_carry.Data(), m_carry.Size());
    m_carry.Clear();
    size_t scanned = 0; // bytes of `in` known to hold no cut
    for (;;) {
        FillTo(fd, name, in, kBlockSize, done);
        char* const data = in.Data();
        if (!m_bModeKnown) {
            // The first line end of the file decides: a bare LF means the whole file has LF lines.
            if (const void* lf = std::memchr(data, '\n', in.Size())) {
                const char* p = static_cast<const char*>(lf);
                m_bModeKnown = true;
                m_bLfLines = !m_options.bOriginal && (p == data || p[-1] != '\r');
            }
        }
        block.bLfLines = m_bLfLines;
        if (m_bEof) {
            block.bLast = true;
            return true;
        }
        // The last line end after which no logical line goes on.
        if (m_options.bOriginal) {
            block.bLast = false;
            return true; // any cut will do: the bytes go out as they are
        }
        const CLineConverter& converter = m_pipeline.Cutter();
        if (const char* cut = converter.LastCut(data, scanned, in.Size(), m_bLfLines)) {
            m_carry.Append(cut, static_cast<size_t>(data + in.Size() - cut));
            in.Resize(static_cast<size_t>(cut - data));
            block.bLast = false;
            return true;
        }
        // One logical line fills the whole block: read on, with room for more.
        scanned = in.Size();
        in.Reserve(in.Size() * 2 + 1);
        FillTo(fd, name, in, in.Capacity() - 1, done);
        if (scanned > 0) --scanned; // the line end may have been the last byte looked at
    }
}

// Converts one block: its lines, its line ends, and as much of its UTF-8 as it can know alone.
void CConvPipeline::Work(Block& block, CLineConverter& converter) {
    CByteBuffer& out = block.converted;
    out.Clear();
    block.bCrHeld = false;
    block.nLeadHeld = -1;
    block.utf8.Clear();
    if (m_options.bOriginal) {
        out.Append(block.input.Data(), block.input.Size());
    } else {
        out.Reserve(block.input.Size() + block.input.Size() / 8 + 64);
        converter.Convert(block.input.Data(), block.input.Size(), block.bLfLines, block.bLast, out);
        if (block.bLfLines) block.bCrHeld = CompactCrLf(out);
    }
    if (m_options.to != OutputEncoding::Utf8) return;
    // From the first byte below 0x40 on (no trail byte is one), decoding does not depend on
    // what came before this block.
    const auto* p = reinterpret_cast<const unsigned char*>(out.Data());
    size_t sync = 0;
    while (sync < out.Size() && p[sync] >= 0x40)
        ++sync;
    block.nSync = sync;
    if (sync == out.Size()) return; // all of it waits for the writer
    const size_t rest = out.Size() - sync;
    const size_t used = AppendUtf8(out.Data() + sync, rest, block.bCrHeld || block.bLast, block.utf8);
    if (used != rest) block.nLeadHeld = p[out.Size() - 1];
}

// Writes one block in order, finishing what the previous one left open.
void CConvPipeline::Emit(Block& block) {
    const CByteBuffer& out = block.converted;
    if (m_bCrPending && (out.Size() > 0 || block.bCrHeld || block.bLast)) {
        if (out.Size() == 0 || out.Data()[0] != '\n') m_output.Write("\r", 1);
        m_bCrPending = false;
    }
    if (m_options.to != OutputEncoding::Utf8) {
        m_output.Write(out.Data(), out.Size());
    } else {
        // The bytes before the block's first sync point, after a lead byte the last block held.
        const bool bFinal = block.nSync < out.Size() || block.bCrHeld || block.bLast;
        m_scratch.Clear();
        if (m_nLeadPending >= 0) {
            const char lead = static_cast<char>(m_nLeadPending);
            m_scratch.Append(&lead, 1);
            m_nLeadPending = -1;
        }
        m_scratch.Append(out.Data(), block.nSync);
        CByteBuffer utf8;
        const size_t used = AppendUtf8(m_scratch.Data(), m_scratch.Size(), bFinal, utf8);
        if (used != m_scratch.Size()) m_nLeadPending = static_cast<unsigned char>(m_scratch.Data()[used]);
        m_output.Write(utf8.Data(), utf8.Size());
        m_output.Write(block.utf8.Data(), block.utf8.Size());
        if (block.nLeadHeld >= 0) m_nLeadPending = block.nLeadHeld;
    }
    if (block.bCrHeld) m_bCrPending = true;
}

// A lead byte left at the end of the file decodes on its own; a CR left at its end stays a CR.
void CConvPipeline::EndFile() {
    if (m_nLeadPending >= 0) {
        const char lead = static_cast<char>(m_nLeadPending);
        CByteBuffer utf8;
        AppendUtf8(&lead, 1, true, utf8);
        m_output.Write(utf8.Data(), utf8.Size());
        m_nLeadPending = -1;
    }
    if (m_bCrPending) {
        m_output.Write("\r", 1);
        m_bCrPending = false;
    }
}
