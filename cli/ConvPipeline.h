// vuxconv's work on its inputs, as a pipeline: the main thread reads blocks of whole lines, cut
// where no logical line goes on across the cut, worker threads convert the blocks (decoding,
// line ends, code page 932 to UTF-8) and the main thread writes their results in order. Memory stays
// bounded by the blocks in flight and the longest logical line, whatever the size of the input.
#pragma once

#include "ByteBuffer.h"
#include "LineBlockPipeline.h"
#include "Options.h"
#include "Output.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CConvPipeline {
public:
    CConvPipeline(const ConvOptions& options, COutput& output);
    ~CConvPipeline();
    CConvPipeline(const CConvPipeline&) = delete;
    CConvPipeline& operator=(const CConvPipeline&) = delete;

    // Converts everything readable from fd, on its own (no logical line goes on into the next
    // input); `name` is used in messages. A regular file larger than 64 MiB shows a progress line
    // when standard error is a terminal (size is then its length, else 0).
    // `prefix` holds bytes already read from fd, which come first.
    void ConvertFile(int fd, const std::string& name, uint64_t size, std::string_view prefix = {});

    // The steps for the inputs that follow (the ranker's choice for one input).
    void UseSteps(const LineSteps& steps);

    // One block of input and what became of it.
    struct Block : CLineBlock {
        CByteBuffer input;     // whole raw lines, with one writable byte after them
        bool bLfLines = false; // the file's line ends are bare LFs
        bool bLast = false;    // the last block of its file
        CByteBuffer converted; // the converted bytes, CR LF turned into LF for bare-LF files
        bool bCrHeld = false;  // a CR at the very end, left out: an LF may begin the next block
        // UTF-8 output: converted[0, sync) is left for the writer, which knows what came before;
        // from the first byte below 0x40 on no earlier byte matters.
        size_t nSync = 0;
        CByteBuffer utf8;   // converted[sync, end) decoded, less a lead byte held at the end
        int nLeadHeld = -1; // that lead byte: its trail may begin the next block
    };

private:
    bool ReadBlock(int fd, const std::string& name, Block& block, uint64_t& done);
    void FillTo(int fd, const std::string& name, CByteBuffer& in, size_t limit, uint64_t& done);
    void Work(Block& block, CLineConverter& converter);
    void Emit(Block& block);
    void EndFile();

    const ConvOptions& m_options;
    COutput& m_output;
    LineSteps m_steps;

    // Reading one file.
    CByteBuffer m_carry; // bytes read past the last cut
    bool m_bModeKnown = false;
    bool m_bLfLines = false;
    bool m_bEof = false;

    // Writing: what the previous block of the file left open.
    bool m_bCrPending = false;
    int m_nLeadPending = -1;
    CByteBuffer m_scratch;

    std::vector<std::unique_ptr<Block>> m_spare;
    CLineBlockPipeline<Block> m_pipeline; // last: its threads end before what they use goes
};
