#include "TextPattern.h"

#include <algorithm>
#include <cstring>

CTextPattern::CTextPattern(TextEncoding encoding, std::string_view pattern, bool bMatchCase)
    : m_encoding(encoding), m_bMatchCase(bMatchCase), m_pattern(pattern) {
    if (!bMatchCase) FoldCase(encoding, m_pattern, m_pattern.data());
    // The window moves on by how far its last byte stands from that byte's last place in the
    // pattern before its final byte, or by the whole length when it has none.
    const size_t m = m_pattern.size();
    m_shift.fill(std::max<size_t>(m, 1));
    for (size_t k = 0; k + 1 < m; ++k)
        m_shift[static_cast<unsigned char>(m_pattern[k])] = m - 1 - k;
}

std::string_view CTextPattern::Compared(std::string_view line) const {
    if (m_bMatchCase) return line;
    m_folded.resize(line.size());
    FoldCase(m_encoding, line, m_folded.data());
    return m_folded;
}

size_t CTextPattern::Search(std::string_view text, std::string_view line, size_t nFrom) const {
    const size_t m = m_pattern.size();
    if (m == 0 || nFrom > text.size() || text.size() - nFrom < m) return npos;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = reinterpret_cast<const unsigned char*>(m_pattern.data());
    const unsigned char last = p[m - 1];
    const size_t nLastStart = text.size() - m;
    for (size_t i = nFrom; i <= nLastStart;) {
        const unsigned char c = t[i + m - 1];
        // The bytes match; in code page 932 a match must also start a character (a trail byte
        // has the values of lead and ASCII bytes).
        if (c == last && std::memcmp(t + i, p, m - 1) == 0 && IsCharBoundary(m_encoding, line, i)) return i;
        i += m_shift[c];
    }
    return npos;
}

size_t CTextPattern::FindIn(std::string_view line, size_t nFrom) const {
    if (m_pattern.empty() || nFrom > line.size() || line.size() - nFrom < m_pattern.size()) return npos;
    return Search(Compared(line), line, nFrom);
}

size_t CTextPattern::FindLastIn(std::string_view line, size_t nBefore) const {
    const size_t m = m_pattern.size();
    if (m == 0 || nBefore == 0 || line.size() < m) return npos;
    // Only matches that start before nBefore lie within this much of the line.
    const size_t nLimit = nBefore - 1 < line.size() - m ? nBefore - 1 + m : line.size();
    const std::string_view text = Compared(line).substr(0, nLimit);
    size_t nFound = npos;
    for (size_t i = Search(text, line, 0); i != npos; i = Search(text, line, i + 1))
        nFound = i;
    return nFound;
}
