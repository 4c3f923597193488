// The joining rules written plainly, on a whole list of raw lines, to check the joiners against
// (tests and fuzz targets alike).
// Quoted-printable: a line ending in "=" CR LF goes on with the next one, less those three bytes; at
// the end of the input the soft break is dropped all the same.
// URL: a line whose "%" stands directly before its line end (CR LF or LF), or one byte before it,
// goes on with the next one, less its line end, when the escape that "%" begins is a valid one once
// the next line's first bytes complete it; otherwise the line stays whole.
#pragma once

#include "EscapeReference.h"

#include <cstddef>
#include <string>
#include <vector>

namespace reference {

inline bool ValidEscape(char high, char low) {
    const int h = HexDigit(static_cast<unsigned char>(high)), l = HexDigit(static_cast<unsigned char>(low));
    return h >= 0 && l >= 0 && h * 16 + l != 0;
}

// The number of bytes that line loses when next follows it (next is empty at the end of the input).
inline size_t JoinCut(const std::string& line, const std::string& next, bool bUrl) {
    const size_t n = line.size();
    if (!bUrl) return n >= 3 && line.compare(n - 3, 3, "=\r\n") == 0 ? 3 : 0;
    if (n == 0 || line[n - 1] != '\n') return 0;
    const size_t end = n >= 2 && line[n - 2] == '\r' ? 2 : 1;
    const size_t body = n - end;
    if (body >= 1 && line[body - 1] == '%')
        return next.size() >= 2 && ValidEscape(next[0], next[1]) ? end : 0;
    if (body >= 2 && line[body - 2] == '%')
        return !next.empty() && ValidEscape(line[body - 1], next[0]) ? end : 0;
    return 0;
}

// The logical lines that the raw lines make.
inline std::vector<std::string> JoinLines(const std::vector<std::string>& raw, bool bUrl) {
    std::vector<std::string> logical;
    std::string held;
    bool bHolding = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string next = i + 1 < raw.size() ? raw[i + 1] : std::string();
        const size_t cut = JoinCut(raw[i], next, bUrl);
        held += raw[i].substr(0, raw[i].size() - cut);
        bHolding = cut != 0;
        if (!bHolding) {
            logical.push_back(held);
            held.clear();
        }
    }
    if (bHolding) logical.push_back(held);
    return logical;
}

// Cuts text after each LF.
inline std::vector<std::string> RawLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t lf = text.find('\n', start);
        const size_t end = lf == std::string::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

} // namespace reference
