// CTextPattern: the text to find, as the bytes of one list encoding, prepared once and then looked
// for in any number of lines. A match starts at a character boundary of the line and, since the
// pattern holds whole characters, ends at one too: it never begins inside a double-byte character
// or a UTF-8 sequence. Matching may ignore case (TextChars.h says which letters fold).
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
    // The first match in text (already folded when case is ignored) from nFrom on.
    size_t Search(std::string_view text, std::string_view line, size_t nFrom) const;
    // The line as it is compared: itself, or folded into the scratch buffer.
    std::string_view Compared(std::string_view line) const;

    TextEncoding m_encoding;
    bool m_bMatchCase;
    std::string m_pattern;             // folded when case is ignored
    std::array<size_t, 256> m_shift{}; // how far a window moves on, by its last byte
    mutable std::string m_folded;      // the line being compared, folded
};
