// Joining rules: fed the raw lines of one text in order (each with its line end, as cut after every
// LF), a joiner yields the logical lines to decode. A line that continues on the next one loses the
// bytes its rule cuts and is held; held text left at the end of the input comes out of Finish() as a
// final logical line, so no text is lost. No length limit: the held text grows as needed.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// A rule: the number of bytes to cut from the end of a raw line that continues on the next one, or 0
// when the line does not continue.
using JoinRule = size_t (*)(std::string_view line) noexcept;

// Quoted-printable soft line break: a line ending in "=" CR LF continues; those three bytes are cut.
size_t SoftBreakCut(std::string_view line) noexcept;

// URL continuation: a line continues when "%" stands directly before its line end (CR LF or a bare
// LF) or one byte before that; exactly the line end is cut. A line without a line end never continues.
size_t ContinuationCut(std::string_view line) noexcept;

class CLineJoiner {
public:
    using Logical = std::optional<std::span<char>>;

    explicit CLineJoiner(JoinRule rule) noexcept : m_rule(rule) {}

    // Feeds the next raw line, copying it. Returns the logical line it completes (in the joiner's
    // buffer: writable, zero-terminated, valid until the next call), or nullopt when it was held.
    Logical Feed(std::string_view line);

    // Feeds a raw line that the caller may let the joiner hand back: when nothing is held and the line
    // does not continue, the logical line is `line` itself (no copy; decode it where it stands).
    // Otherwise as Feed(std::string_view). A zero-terminated line gives a zero-terminated result.
    Logical FeedInPlace(std::span<char> line) {
        if (!m_bHolding && m_rule({line.data(), line.size()}) == 0) return line; // the common case
        return Feed({line.data(), line.size()});
    }

    // Ends the input: returns the held text as the final logical line, or nullopt when none is held.
    // The joiner is then ready for a new text.
    Logical Finish();

    // True while text is held (the last line fed continues).
    bool IsHolding() const noexcept { return m_bHolding; }

    // Forgets held text: a new text starts.
    void Reset() noexcept;

private:
    std::span<char> Buffer() noexcept;
    void Hold(std::string_view piece);

    JoinRule m_rule;
    std::vector<char> m_buffer; // held text or the last logical line, then a zero byte
    size_t m_nLength = 0;
    bool m_bHolding = false;
};

// Joins Quoted-printable soft line breaks ("=" CR LF).
class CSoftBreakJoiner : public CLineJoiner {
public:
    CSoftBreakJoiner() noexcept : CLineJoiner(SoftBreakCut) {}
};

// Joins URL escapes cut by a line end.
class CContinuationJoiner : public CLineJoiner {
public:
    CContinuationJoiner() noexcept : CLineJoiner(ContinuationCut) {}
};
