// The conversion of a run of raw lines: cut after each LF, joined into logical lines by the rule
// of the decoding, each decoded and converted in place as the steps ask. Runs of whole logical
// lines convert independently of each other, which is what lets the block pipeline hand them to
// worker threads.
#pragma once

#include "ByteBuffer.h"
#include "LineJoiner.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class LineDecoding { QuotedPrintable, Url, None };

// What becomes of each logical line, in this order.
struct LineSteps {
    LineDecoding decode = LineDecoding::QuotedPrintable; // joining rule and escape decoder
    bool bRestoreEsc = false;                            // RestoreEscLine
    bool bJis = true;                                    // JIS to Shift_JIS
    bool bEuc = false;                                   // EUC to Shift_JIS
};

class CLineConverter {
public:
    explicit CLineConverter(const LineSteps& steps);

    // Converts text[0, size): whole raw lines, only the last of which may lack its LF, beginning
    // with a new logical line. With bLfLines every bare LF is read as CR LF; with bLast held text
    // left at the end becomes a final logical line. Nothing is lost on bad input: every byte that
    // no step converts stays, zero bytes included, and each logical line keeps the line end of its
    // last raw line. Calls sink(std::string_view) with each converted logical line; its bytes stay
    // valid until the next call. rawSink(std::string_view), when given, first sees each raw line as
    // it stands in text, before anything is decoded.
    template <class Sink> void ConvertLines(char* text, size_t size, bool bLfLines, bool bLast, Sink&& sink) {
        ConvertLines(text, size, bLfLines, bLast, sink, [](std::string_view) {});
    }
    template <class Sink, class RawSink>
    void ConvertLines(char* text, size_t size, bool bLfLines, bool bLast, Sink&& sink, RawSink&& rawSink) {
        char* line = text;
        char* const end = text + size;
        while (line != end) {
            const char* const start = line;
            const std::span<char> raw = NextRaw(line, end, bLfLines);
            rawSink(std::string_view(start, static_cast<size_t>(line - start)));
            if (!m_joiner)
                sink(Logical(raw));
            else
                m_joiner->FeedInPlace(raw, [&](std::span<char> logical) { sink(Logical(logical)); });
        }
        if (bLast && m_joiner) m_joiner->Finish([&](std::span<char> logical) { sink(Logical(logical)); });
    }
    // The same, appending the converted bytes to out.
    void Convert(char* text, size_t size, bool bLfLines, bool bLast, CByteBuffer& out);

    // Whether a block of input may end after the raw line that ends at text[end - 1] (an LF): the
    // line does not continue on the next one. `start` is where the text may be looked at from.
    bool MayCutAfter(const char* start, const char* end, bool bLfLines) const noexcept;

    // The end of the last raw line in text[from, size) after which a block may end, or null when
    // there is none; text[0, from) is known to hold no such line end, and is looked at only for
    // the bytes a rule needs.
    const char* LastCut(const char* text, size_t from, size_t size, bool bLfLines) const noexcept;

    // Where a block that begins at text and should hold about nWant bytes ends: after the last
    // raw line within nWant bytes after which it may end; failing that, after the first such line
    // beyond; failing that (or when size is within nWant), at size.
    size_t BlockEnd(const char* text, size_t size, size_t nWant, bool bLfLines) const noexcept;

private:
    // The next raw line of [line, end) (moving line past it), with its CR put in for bLfLines.
    std::span<char> NextRaw(char*& line, char* end, bool bLfLines) {
        char* lf = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        char* raw = line;
        line = lf ? lf + 1 : end;
        const size_t length = static_cast<size_t>(line - raw);
        if (bLfLines && lf && (lf == raw || lf[-1] != '\r')) return WithCr(raw, length);
        return {raw, length};
    }
    // A line ending in a bare LF, copied with a CR before the LF.
    std::span<char> WithCr(const char* raw, size_t length);
    // Converts a logical line; the result is the line itself or one of the converter's buffers. The
    // line keeps its line end, whatever the steps do to the text before it.
    std::string_view Logical(std::span<char> line);

    LineSteps m_steps;
    std::unique_ptr<CLineJoiner> m_joiner; // none for LineDecoding::None
    bool m_bAnySteps;
    std::vector<char> m_crlfLine; // a bare-LF line with its CR put in
    std::string m_restored;       // a line growing by its restored ESC bytes
};
