#include "LineConverter.h"

#include "DecodeEscapes.h"
#include "RestoreEscLine.h"
#include "kanji_engine.h"

#include <cstring>

namespace {

// The length of the line end (CR LF or a bare LF) that ends line[0, n), or 0.
inline size_t LineEndLength(const char* line, size_t n) noexcept {
    if (n == 0 || line[n - 1] != '\n') return 0;
    return n >= 2 && line[n - 2] == '\r' ? 2 : 1;
}

inline unsigned char* Bytes(char* s) noexcept {
    return reinterpret_cast<unsigned char*>(s);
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
    char* s = line.data();
    const size_t n = line.size();
    if (!m_bAnySteps) return {s, n};
    // The steps work on the text before the line end, which is put back after it: every logical line
    // keeps the line end of its last raw line.
    const size_t nEnd = LineEndLength(s, n);
    const char* const lineEnd = nEnd == 2 ? "\r\n" : "\n";
    size_t body = n - nEnd;
    if (m_steps.decode != LineDecoding::None)
        body = DecodeEscapes(s, body, m_steps.decode == LineDecoding::Url ? '%' : '=');
    if (m_steps.bRestoreEsc) {
        m_restored.assign(s, body);
        RestoreEscLine(m_restored);
        body = m_restored.size();
        m_restored.append(lineEnd, nEnd);
        s = m_restored.data();
    }
    if (m_steps.bJis) body = tolva::jis_to_sjis(Bytes(s), body, tolva::on_invalid::keep);
    if (m_steps.bEuc) body = tolva::euc_to_sjis(Bytes(s), body, tolva::on_invalid::keep);
    std::memcpy(s + body, lineEnd, nEnd);
    return {s, body + nEnd};
}
