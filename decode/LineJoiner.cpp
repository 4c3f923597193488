#include "LineJoiner.h"

#include "DecodeEscapes.h"

#include <cstring>

size_t SoftBreakCut(std::string_view line) noexcept {
    const size_t n = line.size();
    return n >= 3 && line[n - 3] == '=' && line[n - 2] == '\r' && line[n - 1] == '\n' ? 3 : 0;
}

size_t ContinuationCut(std::string_view line) noexcept {
    const size_t n = line.size();
    if (n == 0 || line[n - 1] != '\n') return 0;
    const size_t cut = n >= 2 && line[n - 2] == '\r' ? 2 : 1;
    const size_t body = n - cut; // bytes before the line end
    if (body >= 1 && line[body - 1] == '%') return cut;
    if (body >= 2 && line[body - 2] == '%') return cut;
    return 0;
}

bool ContinuationJoins(std::string_view held, std::string_view next) noexcept {
    // A "%" is never a digit, so the "%" nearest the cut starts the escape that the cut splits.
    const size_t n = held.size();
    if (n >= 1 && held[n - 1] == '%') return next.size() >= 2 && IsValidEscape(next[0], next[1]);
    return n >= 2 && held[n - 2] == '%' && !next.empty() && IsValidEscape(held[n - 1], next[0]);
}

std::span<char> CLineJoiner::Buffer() noexcept {
    m_buffer[m_nLength] = 0;
    return {m_buffer.data(), m_nLength};
}

void CLineJoiner::Hold(std::string_view piece) {
    const size_t start = m_bHolding ? m_nLength : 0;
    if (m_buffer.size() < start + piece.size() + 1 + sizeof m_cut) {
        // Grow geometrically: a long logical line is built from many short pieces. There is always
        // room to give the cut bytes back.
        size_t capacity = m_buffer.size() < 256 ? 256 : m_buffer.size();
        while (capacity < start + piece.size() + 1 + sizeof m_cut)
            capacity *= 2;
        m_buffer.resize(capacity);
    }
    if (!piece.empty()) std::memcpy(m_buffer.data() + start, piece.data(), piece.size());
    m_nLength = start + piece.size();
}

bool CLineJoiner::Add(std::string_view line) {
    const size_t cut = m_rule.cut(line);
    Hold(line.substr(0, line.size() - cut));
    m_bHolding = cut != 0;
    m_nCut = cut;
    if (cut) std::memcpy(m_cut, line.data() + line.size() - cut, cut);
    return !m_bHolding;
}

std::span<char> CLineJoiner::TakeHeld(bool bRestore) {
    m_bHolding = false;
    if (bRestore) {
        std::memcpy(m_buffer.data() + m_nLength, m_cut, m_nCut);
        m_nLength += m_nCut;
    }
    return Buffer();
}

void CLineJoiner::Reset() noexcept {
    m_bHolding = false;
    m_nLength = 0;
}
