#include "ChainConversion.h"

#include "ApplyChain.h"
#include "BlockPipeline.h"
#include "DecodeRanker.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr size_t kCheckBytes = 16 * 1024; // the start on which the line converter is checked
constexpr auto kIdleWait = std::chrono::milliseconds(2);

enum class ChainMode {
    LineConverter, // the line converter, giving code page 932 bytes
    PerBlock,      // ApplyChain on each block of whole lines
    Whole,         // ApplyChain on the whole text
};

// Steps that each work within a line: applied to a run of whole lines (cut where the transfer's
// joining rule allows) they give what the whole text gives there. ISO-2022-JP keeps its shift
// state across line ends and the repairs look at the text around them, so neither is.
bool WorksLineByLine(const CDecodeChain& chain) {
    if (chain.transfer != Transfer::None && chain.transfer != Transfer::QuotedPrintable &&
        chain.transfer != Transfer::Url)
        return false;
    if (chain.repair != EscRepair::None) return false;
    // Undoing a layer read as code page 932 picks between the two codes of some kanji by how the
    // text reads, which a part of the text may judge otherwise than the whole.
    for (int i = 0; i < chain.nReversals; ++i)
        if (chain.reversals[i].readAs == CharsetKind::Cp932) return false;
    switch (chain.charset) {
    case CharsetKind::Utf8:
    case CharsetKind::Cp932:
    case CharsetKind::EucJp:
    case CharsetKind::Latin1:
    case CharsetKind::Windows1252:
        return true;
    default:
        return false;
    }
}

// Runs steps over text[0, size) with the line converter; its cp932 bytes.
std::string RunLineConverter(const LineSteps& steps, std::string_view text, bool bLast) {
    CLineConverter converter(steps);
    std::string copy(text);
    copy.push_back('\0'); // the converter's writable byte after the text
    CByteBuffer converted;
    converter.Convert(copy.data(), text.size(), false, bLast, converted);
    return std::string(converted.Data(), converted.Size());
}

// The line converter gives the chain's text on the start of the text (vuxconv checks the same).
bool LineConverterAgrees(const CDecodeChain& chain, const LineSteps& steps, std::string_view text) {
    const std::string_view start = text.substr(0, SampleEnd(text, kCheckBytes));
    const std::optional<std::string> expected = ApplyChain(chain, start);
    if (!expected) return false;
    std::string got;
    DecodeCharset(CharsetKind::Cp932, RunLineConverter(steps, start, start.size() == text.size()), got);
    return got == *expected;
}

struct CChainBlock : CBlockPipeline::CBlock {
    std::string_view text;
    bool bFirst = false;
    bool bLast = false;
    std::optional<std::string> out; // cp932 bytes (line converter) or UTF-8 text
    std::string sjis;               // the UTF-8 text in code page 932
    bool bFitsCp932 = false;
};

// Applies the chain to the whole text on a thread of its own, calling idle meanwhile.
std::optional<std::string> ApplyWhole(const CDecodeChain& chain, std::string_view text,
                                      const std::function<void()>& idle) {
    if (!idle) return ApplyChain(chain, text);
    std::optional<std::string> result;
    std::exception_ptr error;
    std::atomic<bool> bDone = false;
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                result = ApplyChain(chain, text);
            } catch (...) {
                error = std::current_exception();
            }
            bDone = true;
        });
    } catch (const std::system_error&) {
        return ApplyChain(chain, text); // no thread to be had: done here, without idling
    }
    while (!bDone) {
        idle();
        std::this_thread::sleep_for(kIdleWait);
    }
    worker.join();
    if (error) std::rethrow_exception(error);
    return result;
}

std::optional<CChainText> ConvertWhole(const CDecodeChain& chain, std::string_view text,
                                       const std::function<void()>& idle) {
    std::optional<std::string> utf8 = ApplyWhole(chain, text, idle);
    if (!utf8) return std::nullopt;
    CChainText result;
    result.bUtf8 = !EncodeCharset(CharsetKind::Cp932, *utf8, result.bytes);
    if (result.bUtf8) result.bytes = std::move(*utf8);
    return result;
}

} // namespace

std::optional<LineSteps> LineStepsOf(const CDecodeChain& chain) {
    if (chain.repair != EscRepair::None || chain.nReversals != 0 || chain.transfer == Transfer::Base64 ||
        chain.transfer == Transfer::Mail)
        return std::nullopt;
    if (chain.charset != CharsetKind::Cp932 && chain.charset != CharsetKind::EucJp &&
        chain.charset != CharsetKind::Iso2022Jp)
        return std::nullopt;
    LineSteps steps;
    steps.decode = chain.transfer == Transfer::QuotedPrintable ? LineDecoding::QuotedPrintable
                   : chain.transfer == Transfer::Url           ? LineDecoding::Url
                                                               : LineDecoding::None;
    steps.bJis = chain.charset == CharsetKind::Iso2022Jp;
    steps.bEuc = chain.charset == CharsetKind::EucJp;
    return steps;
}

std::optional<CChainText> ConvertWithChain(const CDecodeChain& chain, std::string_view text,
                                           const std::function<void()>& idle, size_t nBlockBytes) {
    const std::optional<LineSteps> lineSteps = LineStepsOf(chain);
    const ChainMode mode = lineSteps && LineConverterAgrees(chain, *lineSteps, text)
                               ? ChainMode::LineConverter
                           : WorksLineByLine(chain) ? ChainMode::PerBlock
                                                    : ChainMode::Whole;
    if (mode == ChainMode::Whole) return ConvertWhole(chain, text, idle);
    CChainText result;

    // Blocks end where the transfer's joining rule lets a line end a block.
    LineSteps cutSteps;
    cutSteps.bJis = false;
    cutSteps.decode = chain.transfer == Transfer::QuotedPrintable ? LineDecoding::QuotedPrintable
                      : chain.transfer == Transfer::Url           ? LineDecoding::Url
                                                                  : LineDecoding::None;
    const CLineConverter cutter(cutSteps);
    CBlockPipeline pipeline(
        [&](CBlockPipeline::CBlock& done, unsigned) {
            auto& block = static_cast<CChainBlock&>(done);
            if (mode == ChainMode::LineConverter) {
                block.out = RunLineConverter(*lineSteps, block.text, block.bLast);
                return;
            }
            if (block.bFirst) {
                block.out = ApplyChain(chain, block.text);
            } else {
                // A byte-order mark counts only at the start of the text: an ASCII letter put
                // before a later block keeps one there as text, and is taken off again.
                std::string guarded = "a";
                guarded += block.text;
                block.out = ApplyChain(chain, guarded);
                if (block.out && block.out->starts_with('a'))
                    block.out->erase(0, 1);
                else
                    block.out.reset();
            }
            if (block.out) block.bFitsCp932 = EncodeCharset(CharsetKind::Cp932, *block.out, block.sjis);
        },
        CBlockPipeline::WorkersBesideCaller(), !idle);
    for (size_t nPos = 0; nPos != text.size();) {
        auto block = std::make_unique<CChainBlock>();
        const size_t n = cutter.BlockEnd(text.data() + nPos, text.size() - nPos, nBlockBytes, false);
        block->text = text.substr(nPos, n);
        block->bFirst = nPos == 0;
        nPos += n;
        const bool bLast = nPos == text.size();
        block->bLast = bLast;
        pipeline.Submit(std::move(block), bLast);
    }

    std::vector<std::unique_ptr<CChainBlock>> blocks;
    while (pipeline.InFlight() != 0) {
        std::unique_ptr<CBlockPipeline::CBlock> done = pipeline.Take(!idle);
        if (!done) {
            idle();
            std::this_thread::sleep_for(kIdleWait);
            continue;
        }
        auto* pBlock = static_cast<CChainBlock*>(done.release());
        blocks.emplace_back(pBlock);
        // A block on its own may fail where the whole text does not (a line that is not text in
        // the charset alone): the whole text decides.
        if (!pBlock->out) {
            pipeline.Drain();
            blocks.clear();
            return ConvertWhole(chain, text, idle);
        }
    }

    bool bFitsCp932 = true;
    size_t nSize = 0;
    for (const auto& block : blocks) {
        bFitsCp932 = bFitsCp932 && (mode == ChainMode::LineConverter || block->bFitsCp932);
        nSize += block->out->size();
    }
    result.bUtf8 = !bFitsCp932;
    result.bytes.reserve(nSize);
    for (const auto& block : blocks)
        result.bytes += mode == ChainMode::PerBlock && bFitsCp932 ? block->sjis : *block->out;
    return result;
}
