// The header fields at the start of a mail or of a body part, and where its body begins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CHeaderField {
    std::string_view name;
    std::string_view value; // as written: folded, after the colon, line end of its last line not included
};

class CHeaderBlock {
public:
    // Reads fields from the start of `message` up to the blank line (or the first line that is no
    // field: a mail pasted without its headers is all body). An mbox "From " line at the very start
    // is skipped.
    explicit CHeaderBlock(std::string_view message);

    const std::vector<CHeaderField>& Fields() const noexcept { return m_fields; }
    // The first field of that name (any case).
    std::optional<std::string_view> Find(std::string_view name) const;
    // The body: everything after the blank line.
    std::string_view Body() const noexcept { return m_body; }
    // The line end of the first line: "\n" or "\r\n" (or empty when there is none).
    std::string_view LineEnd() const noexcept { return m_lineEnd; }

private:
    std::vector<CHeaderField> m_fields;
    std::string_view m_body;
    std::string_view m_lineEnd;
};

// A field's value on one line: each line break of a fold, with the blanks around it, becomes one
// space; blanks at both ends are dropped.
std::string Unfold(std::string_view value);
