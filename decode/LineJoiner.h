// Joining rules: fed the raw lines of one text in order (each with its line end, as cut after every
// LF), a joiner yields the logical lines to decode. A line that may continue on the next one loses
// the bytes its rule cuts and is held; held text left at the end of the input becomes a final
// logical line, so no text is lost. No length limit: the held text grows as needed.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

struct JoinRule {
    // The number of bytes to cut from the end of a raw line that may continue on the next one, or 0
    // when it does not.
    size_t (*cut)(std::string_view line) noexcept;
    // Whether held text (ending where the cut was) goes on with `next` (empty at the end of the
    // input); null when it always does. When it does not, the held text gets the bytes that were
    // cut back and is a logical line of its own.
    bool (*joins)(std::string_view held, std::string_view next) noexcept;
};

// Quoted-printable soft line break: a line ending in "=" CR LF continues; those three bytes are cut.
// A soft break at the end of the input means the text ends without a line end.
size_t SoftBreakCut(std::string_view line) noexcept;
inline constexpr JoinRule kSoftBreakRule{SoftBreakCut, nullptr};

// URL continuation: a line may continue when "%" stands directly before its line end (CR LF or a bare
// LF) or one byte before that; exactly the line end is cut. A line without a line end never
// continues. The lines join only when the escape they cut is a valid one; otherwise the line keeps
// its line end and its "%" stays as it is.
size_t ContinuationCut(std::string_view line) noexcept;
bool ContinuationJoins(std::string_view held, std::string_view next) noexcept;
inline constexpr JoinRule kContinuationRule{ContinuationCut, ContinuationJoins};

// The logical lines come out through onLine(std::span<char>), in order; each is writable and valid
// until the next call of the joiner (or the caller's own line, see FeedInPlace). One raw line may
// complete two logical lines: held text that turned out not to go on, then the line itself.
class CLineJoiner {
public:
    explicit CLineJoiner(JoinRule rule) noexcept : m_rule(rule) {}

    // Feeds the next raw line, copying it. Logical lines in the joiner's buffer are zero-terminated.
    template <class OnLine> void Feed(std::string_view line, OnLine&& onLine) {
        if (m_bHolding && !Joins(line)) onLine(TakeHeld(true));
        if (Add(line)) onLine(Buffer());
    }

    // Feeds a raw line that the caller may let the joiner hand back: when nothing is held and the line
    // does not continue, the logical line is `line` itself (no copy; decode it where it stands).
    template <class OnLine> void FeedInPlace(std::span<char> line, OnLine&& onLine) {
        const std::string_view view(line.data(), line.size());
        if (m_bHolding && !Joins(view)) onLine(TakeHeld(true));
        if (!m_bHolding && m_rule.cut(view) == 0)
            onLine(line); // the common case
        else if (Add(view))
            onLine(Buffer());
    }

    // Ends the input: held text becomes the final logical line. The joiner is then ready for a new
    // text.
    template <class OnLine> void Finish(OnLine&& onLine) {
        if (m_bHolding) onLine(TakeHeld(!Joins({})));
    }

    // True while text is held (the last line fed may continue).
    bool IsHolding() const noexcept { return m_bHolding; }

    // Forgets held text: a new text starts.
    void Reset() noexcept;

private:
    bool Joins(std::string_view next) const noexcept {
        return !m_rule.joins || m_rule.joins({m_buffer.data(), m_nLength}, next);
    }
    // Takes the line in: returns true when it completes a logical line (in the buffer), false when
    // it is held.
    bool Add(std::string_view line);
    // Ends the holding: the held text, with the bytes that were cut when bRestore.
    std::span<char> TakeHeld(bool bRestore);
    std::span<char> Buffer() noexcept;
    void Hold(std::string_view piece);

    JoinRule m_rule;
    std::vector<char> m_buffer; // held text or the last logical line, then a zero byte
    size_t m_nLength = 0;
    bool m_bHolding = false;
    char m_cut[3] = {}; // the bytes cut from the last line held
    size_t m_nCut = 0;
};

// Joins Quoted-printable soft line breaks ("=" CR LF).
class CSoftBreakJoiner : public CLineJoiner {
public:
    CSoftBreakJoiner() noexcept : CLineJoiner(kSoftBreakRule) {}
};

// Joins URL escapes cut by a line end.
class CContinuationJoiner : public CLineJoiner {
public:
    CContinuationJoiner() noexcept : CLineJoiner(kContinuationRule) {}
};
