#include "FileConverter.h"

#include "DecodeEscapes.h"
#include "RestoreEscLine.h"
#include "tolva.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kReadSize = 1 << 20;
constexpr uint64_t kProgressFrom = 64ull << 20;

// A percentage on standard error, redrawn in place, for inputs that take a while.
class CProgress {
public:
    CProgress(const std::string& name, uint64_t size)
        : m_name(name), m_size(size), m_bShown(size > kProgressFrom && isatty(STDERR_FILENO))
    {
    }
    ~CProgress()
    {
        if (m_bShown && m_last >= 0) std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_name.size()) + 20, "");
    }
    void Update(uint64_t done)
    {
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

// Runs a converter of the library over a line that has no terminator of its own: the byte after
// the line (which the caller owns) stands in for one meanwhile. Returns the new length.
template <class Convert>
size_t RunTerminated(char* line, size_t length, Convert convert)
{
    const char saved = line[length];
    line[length] = 0;
    convert(line);
    const size_t n = std::strlen(line);
    line[length] = saved;
    return n;
}

} // namespace

CFileConverter::CFileConverter(const ConvOptions& options, COutput& output)
    : m_options(options), m_output(output),
      m_bAnySteps(options.decode != Decoding::None || options.bJis || options.bRestoreEsc || options.bEuc)
{
    if (options.decode == Decoding::QuotedPrintable)
        m_joiner = std::make_unique<CSoftBreakJoiner>();
    else if (options.decode == Decoding::Url)
        m_joiner = std::make_unique<CContinuationJoiner>();
}

void CFileConverter::Convert(int fd, const std::string& name, uint64_t size)
{
    CProgress progress(name, size);
    uint64_t done = 0;
    m_bModeKnown = false;
    m_bLfLines = false;
    m_output.BeginFile(false);
    if (m_joiner) m_joiner->Reset();
    if (m_buffer.size() < kReadSize + 1) m_buffer.resize(kReadSize + 1);

    // [begin, end) of the buffer holds bytes read but not yet handled; one byte past the capacity
    // stays free so that every line has a byte after it.
    size_t begin = 0, end = 0;
    bool bEof = false;
    while (!bEof) {
        if (begin != 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
        if (end + 1 == m_buffer.size()) m_buffer.resize((m_buffer.size() - 1) * 2 + 1); // a long line
        const ssize_t n = ::read(fd, m_buffer.data() + end, m_buffer.size() - 1 - end);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemError("read", name, errno);
        }
        if (n == 0) bEof = true;
        done += static_cast<uint64_t>(n);
        progress.Update(done);
        const size_t scanFrom = end;
        end += static_cast<size_t>(n);
        char* const buf = m_buffer.data();
        if (m_options.bOriginal) {
            // The original lines are the file's bytes as they are.
            m_output.Write(buf, end);
            begin = end;
            continue;
        }
        // Complete lines, each cut after its LF.
        const char* scan = buf + scanFrom;
        for (;;) {
            const void* lf = std::memchr(scan, '\n', static_cast<size_t>(buf + end - scan));
            if (!lf) break;
            const auto next = static_cast<size_t>(static_cast<const char*>(lf) - buf) + 1;
            RawLine(buf + begin, next - begin);
            begin = next;
            scan = buf + next;
        }
        if (bEof && begin != end) {
            RawLine(buf + begin, end - begin); // the last line, without a line end
            begin = end;
        }
    }
    if (m_joiner) {
        if (auto last = m_joiner->Finish()) Logical(*last);
    }
    m_output.EndFile();
}

void CFileConverter::RawLine(char* line, size_t length)
{
    const bool bLf = line[length - 1] == '\n';
    if (!m_bModeKnown && bLf) {
        // The first line end decides: a bare LF means the whole file has LF lines.
        m_bModeKnown = true;
        m_bLfLines = length < 2 || line[length - 2] != '\r';
        m_output.BeginFile(m_bLfLines);
    }
    if (m_bLfLines && bLf && (length < 2 || line[length - 2] != '\r')) {
        // Read as if the bare LF were CR LF, so soft line breaks and continuations join.
        if (m_crlfLine.size() < length + 2) m_crlfLine.resize(length + 2);
        std::memcpy(m_crlfLine.data(), line, length - 1);
        m_crlfLine[length - 1] = '\r';
        m_crlfLine[length] = '\n';
        line = m_crlfLine.data();
        ++length;
    }
    if (!m_joiner) {
        Logical({line, length});
        return;
    }
    if (auto logical = m_joiner->FeedInPlace({line, length})) Logical(*logical);
}

void CFileConverter::Logical(std::span<char> line)
{
    // Every logical line here has a writable byte after it: the read buffer keeps one spare, the
    // joiner and m_crlfLine end theirs with a zero.
    char* s = line.data();
    size_t n = line.size();
    if (!m_bAnySteps) {
        m_output.Write(s, n);
        return;
    }
    if (m_options.decode != Decoding::None)
        n = DecodeEscapes(s, n, m_options.decode == Decoding::Url ? '%' : '=');
    if (m_options.bRestoreEsc) {
        // A zero byte ends the line for every step; the decoder has already stopped there.
        const void* zero = std::memchr(s, 0, n);
        if (zero) n = static_cast<size_t>(static_cast<const char*>(zero) - s);
        m_restored.assign(s, n);
        RestoreEscLine(m_restored);
        s = m_restored.data();
        n = m_restored.size();
    }
    if (m_options.bJis) n = RunTerminated(s, n, jis2sjis);
    if (m_options.bEuc) n = RunTerminated(s, n, euc2sjis);
    m_output.Write(s, n);
}
