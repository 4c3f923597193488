// CTextPattern: the text to find, as the bytes of one list encoding, prepared once and then looked
// for in any number of lines. A match starts at a character boundary of the line and, since the
// pattern holds whole characters, ends at one too: it never begins inside a double-byte character
// or a UTF-8 sequence. Matching may ignore case (TextChars.h says which letters fold): the lines
// are then compared by byte classes and only the candidates are folded, so that no line is copied.
#pragma once

#include "TextChars.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class CTextPattern {
public:
    static constexpr size_t npos = std::string_view::npos;

    // pattern: whole characters in the encoding's bytes. An empty pattern matches nothing.
    CTextPattern(TextEncoding encoding, std::string_view pattern, bool bMatchCase);

    TextEncoding Encoding() const { return m_encoding; }
    size_t Length() const { return m_pattern.size(); }

    // The offset of the first match in line that starts at or after nFrom, or npos.
    size_t FindIn(std::string_view line, size_t nFrom) const;
    // The offset of the last match in line that starts before nBefore, or npos.
    size_t FindLastIn(std::string_view line, size_t nBefore) const;

private:
    // The first match within line[0, nEnd) that starts at or after nFrom.
    size_t Find(std::string_view line, size_t nFrom, size_t nEnd) const;
    // The same, comparing bytes (bClasses false) or byte classes (a search that ignores case).
    template <bool bClasses> size_t Search(std::string_view line, size_t nFrom, size_t nEnd) const;
    // Whether the bytes that match at i are a match: at a character boundary, and alike when folded.
    bool IsMatchAt(std::string_view line, size_t i) const;

    TextEncoding m_encoding;
    bool m_bFold = false;                                       // case ignored and the pattern has letters
    std::string m_pattern;                                      // folded when m_bFold
    std::string m_compared;                                     // its bytes, or their classes when m_bFold
    const std::array<unsigned char, 256>* m_pClasses = nullptr; // CaseClasses when m_bFold
    std::array<size_t, 256> m_shift{};                          // how far a window moves on, by its last byte
};
