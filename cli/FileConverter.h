// vuxconv's work on one input: cut into lines after each LF, joined into logical lines, each decoded
// and converted in place, streamed to the output. Memory stays bounded by the longest line.
#pragma once

#include "LineJoiner.h"
#include "Options.h"
#include "Output.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CFileConverter {
public:
    CFileConverter(const ConvOptions& options, COutput& output);

    // Converts everything readable from fd; `name` is used in messages. A regular file larger than
    // 64 MiB shows a progress line when standard error is a terminal (size is then its length).
    void Convert(int fd, const std::string& name, uint64_t size);

private:
    void RawLine(char* line, size_t length);
    void Logical(std::span<char> line);

    const ConvOptions& m_options;
    COutput& m_output;
    std::unique_ptr<CLineJoiner> m_joiner; // none for --decode=none
    bool m_bAnySteps;
    bool m_bModeKnown = false;
    bool m_bLfLines = false;
    std::vector<char> m_buffer;     // the read buffer
    std::vector<char> m_crlfLine;   // a bare-LF line with its CR put in
    std::string m_restored;         // a line growing by its restored ESC bytes
};
