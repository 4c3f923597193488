// vuxconv --decode=auto: each input is ranked by the decoding ranker on a sample from its start,
// then the chosen chain is applied to the whole input. A chain that the line converter can run
// (a transfer of none, qp or url and a Japanese charset) goes through the block pipeline, like the
// explicit options; any other is applied to the input read whole.
#pragma once

#include "ChainConversion.h"
#include "ConvPipeline.h"
#include "Options.h"
#include "Output.h"

#include <optional>
#include <string>
#include <string_view>

struct CDecodeChain;

class CAutoDecode {
public:
    CAutoDecode(const ConvOptions& options, COutput& output, CConvPipeline& pipeline)
        : m_options(options), m_output(output), m_pipeline(pipeline) {}

    // Ranks and converts (or lists the candidates of) everything readable from fd.
    void ConvertFile(int fd, const std::string& name, uint64_t size);

private:
    void WriteCandidates(const std::string& name, std::string_view sample, bool bLfLines);
    void WriteText(std::string_view utf8, bool bLfLines, const std::string& name);

    const ConvOptions& m_options;
    COutput& m_output;
    CConvPipeline& m_pipeline;
};

// A candidate's text as a preview: the first `limit` characters, with tab, CR, LF, backslash and
// every other control character written as \t, \r, \n, \\ and \xHH.
std::string PreviewOf(std::string_view utf8, size_t limit = 60);
