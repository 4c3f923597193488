// The line conversion written plainly, to check CLineConverter, the paste and vuxconv against (tests
// and fuzz targets alike): the text is cut after each LF (a bare LF read as CR LF with bLfLines),
// the lines are joined by the plain rules, and each logical line goes through the plain steps
// before its line end, which it keeps.
#pragma once

#include "EscapeReference.h"
#include "JoinReference.h"
#include "KanjiReference.h"
#include "LineConverter.h"

#include <cstddef>
#include <string>
#include <vector>

namespace reference {

// An ESC before every "$B" and "(B".
inline std::string RestoreEsc(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((s[i] == '$' || s[i] == '(') && i + 1 < s.size() && s[i + 1] == 'B') out += '\x1b';
        out += s[i];
    }
    return out;
}

// The line end that ends line: CR LF, a bare LF or nothing.
inline size_t LineEndLength(const std::string& line) {
    const size_t n = line.size();
    if (n == 0 || line[n - 1] != '\n') return 0;
    return n >= 2 && line[n - 2] == '\r' ? 2 : 1;
}

inline std::string ConvertLogical(const std::string& line, const LineSteps& steps) {
    const size_t nEnd = LineEndLength(line);
    std::string text = line.substr(0, line.size() - nEnd);
    if (steps.decode != LineDecoding::None)
        text = DecodeEscapes(text, steps.decode == LineDecoding::Url ? '%' : '=');
    if (steps.bRestoreEsc) text = RestoreEsc(text);
    if (steps.bJis) text = JisKeeping(text);
    if (steps.bEuc) text = EucKeeping(text);
    return text + line.substr(line.size() - nEnd);
}

// The converted logical lines of text.
inline std::vector<std::string> ConvertText(const std::string& text, const LineSteps& steps, bool bLfLines) {
    std::vector<std::string> raw = RawLines(text);
    if (bLfLines) {
        for (std::string& line : raw)
            if (LineEndLength(line) == 1) line.insert(line.size() - 1, "\r");
    }
    if (steps.decode != LineDecoding::None) raw = JoinLines(raw, steps.decode == LineDecoding::Url);
    std::vector<std::string> out;
    for (const std::string& line : raw)
        out.push_back(ConvertLogical(line, steps));
    return out;
}

} // namespace reference
