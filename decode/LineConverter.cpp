#include "LineConverter.h"

#include "DecodeEscapes.h"
#include "RestoreEscLine.h"
#include "tolva.h"

#include <cstring>

namespace {

// Runs a converter of the library over a line that has no terminator of its own: the byte after
// the line (which the caller owns) stands in for one meanwhile. Returns the new length.
template <class Convert> size_t RunTerminated(char* line, size_t length, Convert convert) {
    const char saved = line[length];
    line[length] = 0;
    convert(line);
    const size_t n = std::strlen(line);
    line[length] = saved;
    return n;
}

} // namespace

CLineConverter::CLineConverter(const LineSteps& steps)
    : m_steps(steps),
      m_bAnySteps(steps.decode != LineDecoding::None || steps.bJis || steps.bRestoreEsc || steps.bEuc) {
    if (steps.decode == LineDecoding::QuotedPrintable)
        m_joiner = std::make_unique<CSoftBreakJoiner>();
    else if (steps.decode == LineDecoding::Url)
        m_joiner = std::make_unique<CContinuationJoiner>();
}

bool CLineConverter::MayCutAfter(const char* start, const char* end, bool bLfLines) const noexcept {
    if (!m_joiner) return true;
    // The rules look at no more than the four bytes before the line end; take the line's last
    // bytes, with the CR that a bare LF is read with.
    char tail[8];
    size_t n = 0;
    const char* from = end - 1;
    while (from > start && end - 1 - from < 4 && from[-1] != '\n')
        --from;
    for (const char* p = from; p < end - 1; ++p)
        tail[n++] = *p;
    if (bLfLines && (n == 0 || tail[n - 1] != '\r')) tail[n++] = '\r';
    tail[n++] = '\n';
    // Bytes before `from` could only lengthen the line; neither rule looks that far back.
    return m_steps.decode == LineDecoding::QuotedPrintable ? SoftBreakCut({tail, n}) == 0
                                                           : ContinuationCut({tail, n}) == 0;
}

const char* CLineConverter::LastCut(const char* text, size_t from, size_t size,
                                    bool bLfLines) const noexcept {
    for (size_t end = size; end > from;) {
        const char* lf = static_cast<const char*>(memrchr(text + from, '\n', end - from));
        if (!lf) break;
        if (MayCutAfter(text, lf + 1, bLfLines)) return lf + 1;
        end = static_cast<size_t>(lf - text);
    }
    return nullptr;
}

size_t CLineConverter::BlockEnd(const char* text, size_t size, size_t nWant, bool bLfLines) const noexcept {
    if (size <= nWant) return size;
    if (const char* cut = LastCut(text, 0, nWant, bLfLines)) return static_cast<size_t>(cut - text);
    // One logical line goes on past nWant: the block ends where it does.
    for (size_t from = nWant; from < size;) {
        const char* lf = static_cast<const char*>(std::memchr(text + from, '\n', size - from));
        if (!lf) break;
        from = static_cast<size_t>(lf - text) + 1;
        if (MayCutAfter(text, lf + 1, bLfLines)) return from;
    }
    return size;
}

std::span<char> CLineConverter::WithCr(const char* raw, size_t length) {
    // Read as if the bare LF were CR LF, so soft line breaks and continuations join.
    if (m_crlfLine.size() < length + 2) m_crlfLine.resize(length + 2);
    std::memcpy(m_crlfLine.data(), raw, length - 1);
    m_crlfLine[length - 1] = '\r';
    m_crlfLine[length] = '\n';
    return {m_crlfLine.data(), length + 1};
}

void CLineConverter::Convert(char* text, size_t size, bool bLfLines, bool bLast, CByteBuffer& out) {
    ConvertLines(text, size, bLfLines, bLast,
                 [&out](std::string_view line) { out.Append(line.data(), line.size()); });
}

std::string_view CLineConverter::Logical(std::span<char> line) {
    // Every logical line has a writable byte after it: the caller's text has one, the joiner and
    // m_crlfLine end theirs with a zero, and so does m_restored.
    char* s = line.data();
    size_t n = line.size();
    if (!m_bAnySteps) return {s, n};
    if (m_steps.decode != LineDecoding::None)
        n = DecodeEscapes(s, n, m_steps.decode == LineDecoding::Url ? '%' : '=');
    if (m_steps.bRestoreEsc) {
        // A zero byte ends the line for every step; the decoder has already stopped there.
        if (const void* zero = std::memchr(s, 0, n))
            n = static_cast<size_t>(static_cast<const char*>(zero) - s);
        m_restored.assign(s, n);
        RestoreEscLine(m_restored);
        s = m_restored.data();
        n = m_restored.size();
    }
    if (m_steps.bJis) n = RunTerminated(s, n, jis2sjis);
    if (m_steps.bEuc) n = RunTerminated(s, n, euc2sjis);
    return {s, n};
}
