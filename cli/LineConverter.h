// The conversion of a run of raw lines: cut after each LF, joined into logical lines by the rule
// of the decoding, each decoded and converted in place as the options ask.
#pragma once

#include "ByteBuffer.h"
#include "LineJoiner.h"
#include "Options.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class CLineConverter {
public:
    explicit CLineConverter(const ConvOptions& options);

    // Converts text[0, size): whole raw lines, only the last of which may lack its LF, beginning
    // with a new logical line. text[size] must be writable (it is restored). With bLfLines every bare
    // LF is read as CR LF; with bLast held text left at the end becomes a final logical line.
    // Appends the converted bytes to out.
    void Convert(char* text, size_t size, bool bLfLines, bool bLast, CByteBuffer& out);

    // Whether a block of input may end after the raw line that ends at text[end - 1] (an LF): the
    // line does not continue on the next one. `start` is where the text may be looked at from.
    bool MayCutAfter(const char* start, const char* end, bool bLfLines) const noexcept;

private:
    void Logical(std::span<char> line, CByteBuffer& out);

    const ConvOptions& m_options;
    std::unique_ptr<CLineJoiner> m_joiner; // none for --decode=none
    bool m_bAnySteps;
    std::vector<char> m_crlfLine; // a bare-LF line with its CR put in
    std::string m_restored;       // a line growing by its restored ESC bytes
};
