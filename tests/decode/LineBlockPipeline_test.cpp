#include "LineBlockPipeline.h"

#include "BlockConversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TextBlock : CLineBlock {
    std::string text; // whole logical lines
    bool bLast = false;
    std::vector<std::string> lines;
};

// Soft line breaks and escapes that straddle the lines, so that a block cut anywhere but after a
// whole logical line would decode differently.
std::string QuotedPrintableText() {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i) + " =1B$B$3=\r\n$s$K$A$O=1B(B=\r\n end=3D" + std::to_string(i) +
                "\r\n";
    return text + "held to the end=\r\n";
}

// Cuts text with the caller's converter, converts it on the pipeline's threads and returns the
// logical lines in the order the blocks came back.
std::vector<std::string> ConvertThrough(CLineBlockPipeline<TextBlock>& pipeline, const std::string& text) {
    for (size_t nPos = 0; nPos != text.size();) {
        const size_t n = pipeline.Cutter().BlockEnd(text.data() + nPos, text.size() - nPos, 64, false);
        auto block = std::make_unique<TextBlock>();
        block->text = text.substr(nPos, n);
        nPos += n;
        block->bLast = nPos == text.size();
        pipeline.Submit(std::move(block), nPos == text.size());
    }
    std::vector<std::string> lines;
    while (std::unique_ptr<TextBlock> block = pipeline.Take(true)) {
        lines.insert(lines.end(), block->lines.begin(), block->lines.end());
    }
    return lines;
}

TEST(LineBlockPipeline, BlocksComeBackInOrderAsTheWholeTextConvertsAndUseStepsAppliesToTheNext) {
    const std::string text = QuotedPrintableText();
    LineSteps quotedPrintable;
    LineSteps url;
    url.decode = LineDecoding::Url;
    url.bJis = false;

    CLineBlockPipeline<TextBlock> pipeline(
        quotedPrintable,
        [](TextBlock& block, CLineWorker& worker) {
            block.text.push_back('\0'); // the writable byte after the text
            worker.converter.ConvertLines(
                block.text.data(), block.text.size() - 1, false, block.bLast,
                [&block](std::string_view line) { block.lines.emplace_back(line); });
        },
        3);
    EXPECT_EQ(ConvertThrough(pipeline, text), ConvertInBlocks(text, quotedPrintable, false, 0).logical);

    // The same text under other steps: "=" is no escape in URL decoding, so the soft line breaks
    // stay and nothing joins.
    pipeline.UseSteps(url);
    const std::vector<std::string> urlLines = ConvertThrough(pipeline, text);
    EXPECT_EQ(urlLines, ConvertInBlocks(text, url, false, 0).logical);
    EXPECT_NE(urlLines, ConvertInBlocks(text, quotedPrintable, false, 0).logical);
}

} // namespace
