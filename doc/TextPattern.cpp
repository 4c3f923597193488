#include "TextPattern.h"

#include <algorithm>
#include <cstring>

CTextPattern::CTextPattern(TextEncoding encoding, std::string_view pattern, bool bMatchCase)
    : m_encoding(encoding), m_pattern(pattern) {
    // A pattern without letters is found as it is, case or not: only letters fold.
    m_bFold = !bMatchCase && HasCase(encoding, pattern);
    if (m_bFold) {
        FoldCase(encoding, m_pattern, m_pattern.data());
        m_pClasses = &CaseClasses(encoding);
    }
    // The bytes compared: the pattern's, or the classes of its folded bytes.
    std::string compared = m_pattern;
    if (m_bFold)
        for (char& c : compared)
            c = static_cast<char>((*m_pClasses)[static_cast<unsigned char>(c)]);
    m_compared = std::move(compared);
    // The window moves on by how far its last byte stands from that byte's last place in the
    // pattern before its final byte, or by the whole length when it has none.
    const size_t m = m_compared.size();
    m_shift.fill(std::max<size_t>(m, 1));
    for (size_t k = 0; k + 1 < m; ++k)
        m_shift[static_cast<unsigned char>(m_compared[k])] = m - 1 - k;
}

bool CTextPattern::IsMatchAt(std::string_view line, size_t i) const {
    // In code page 932 a match must start a character: a trail byte has the values of lead and
    // ASCII bytes.
    if (!IsCharBoundary(m_encoding, line, i)) return false;
    if (!m_bFold) return true;
    // The classes agree; the letters folded decide.
    char folded[64];
    std::string buffer;
    const size_t m = m_pattern.size();
    char* p = folded;
    if (m > sizeof folded) {
        buffer.resize(m);
        p = buffer.data();
    }
    FoldCase(m_encoding, line.substr(i, m), p);
    return std::memcmp(p, m_pattern.data(), m) == 0;
}

template <bool bClasses> size_t CTextPattern::Search(std::string_view line, size_t nFrom, size_t nEnd) const {
    const size_t m = m_compared.size();
    const auto* t = reinterpret_cast<const unsigned char*>(line.data());
    const auto* p = reinterpret_cast<const unsigned char*>(m_compared.data());
    const unsigned char* classes = bClasses ? m_pClasses->data() : nullptr;
    auto byteAt = [classes, t](size_t k) { return bClasses ? classes[t[k]] : t[k]; };
    const unsigned char last = p[m - 1];
    for (size_t i = nFrom; i + m <= nEnd;) {
        const unsigned char c = byteAt(i + m - 1);
        if (c == last) {
            size_t k = 0;
            while (k + 1 < m && byteAt(i + k) == p[k])
                ++k;
            if (k + 1 == m && IsMatchAt(line, i)) return i;
        }
        i += m_shift[c];
    }
    return npos;
}

size_t CTextPattern::Find(std::string_view line, size_t nFrom, size_t nEnd) const {
    if (m_compared.empty() || nFrom > nEnd || nEnd - nFrom < m_compared.size()) return npos;
    return m_bFold ? Search<true>(line, nFrom, nEnd) : Search<false>(line, nFrom, nEnd);
}

size_t CTextPattern::FindIn(std::string_view line, size_t nFrom) const {
    return Find(line, nFrom, line.size());
}

size_t CTextPattern::FindLastIn(std::string_view line, size_t nBefore) const {
    const size_t m = m_compared.size();
    if (m == 0 || nBefore == 0 || line.size() < m) return npos;
    // Only matches that start before nBefore lie within this much of the line.
    const size_t nEnd = nBefore - 1 < line.size() - m ? nBefore - 1 + m : line.size();
    size_t nFound = npos;
    for (size_t i = Find(line, 0, nEnd); i != npos; i = Find(line, i + 1, nEnd))
        nFound = i;
    return nFound;
}
