// Text converted in blocks gives the lines of the whole text converted at once: the block ends that
// BlockEnd picks never split a logical line, whatever the decoding, the steps and the block size.
// Both are the lines of the plain reference: nothing is lost but what a join or a conversion takes,
// and every line keeps its line end. The first byte picks the steps and the block size; the rest is
// the text.
#include "BlockConversion.h"
#include "ConversionReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    LineSteps steps;
    const LineDecoding decodings[] = {LineDecoding::QuotedPrintable, LineDecoding::Url, LineDecoding::None};
    steps.decode = decodings[choice % 3];
    steps.bJis = (choice >> 2) & 1;
    steps.bRestoreEsc = (choice >> 3) & 1;
    steps.bEuc = (choice >> 4) & 1;
    const bool bLfLines = (choice >> 5) & 1;
    const size_t nWant = 1 + (choice >> 6) * 13;

    const ConvertedLines whole = ConvertInBlocks(text, steps, bLfLines, 0);
    const ConvertedLines blocks = ConvertInBlocks(text, steps, bLfLines, nWant);
    if (blocks.raw != whole.raw || blocks.logical != whole.logical) std::abort();
    if (whole.logical != reference::ConvertText(text, steps, bLfLines)) std::abort();
    std::string rejoined;
    for (const std::string& raw : whole.raw)
        rejoined += raw;
    if (rejoined != text) std::abort();
    return 0;
}
