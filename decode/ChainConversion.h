// A chosen decoding chain applied to a whole text, however large: the text is cut into blocks of
// whole lines that the block pipeline converts on worker threads, while the caller's thread stays
// free to keep windows painting. The result is code page 932 when every character has a code
// there, UTF-8 otherwise.
#pragma once

#include "DecodeChain.h"
#include "LineConverter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The line steps that run a chain exactly as the line converter would, when there are such (a
// transfer of none, qp or url and a Japanese charset, nothing else).
std::optional<LineSteps> LineStepsOf(const CDecodeChain& chain);

struct CChainText {
    std::string bytes;
    bool bUtf8 = false; // the bytes are UTF-8 (some character has no code in code page 932)
};

// Applies chain to text (CR LF lines) and returns the result, or nullopt when the chain does not
// apply to the whole text (a repair that finds nothing, a reversal whose round trip fails).
// A chain the line converter runs to the same text as ApplyChain gives on the text's start goes
// through it, byte for byte as a paste or vuxconv would convert; a chain whose steps work line by
// line is applied block by block; any other is applied to the whole text on a thread of its own.
// `idle`, when given, is called on the caller's thread while it waits for blocks. Blocks hold about
// nBlockBytes bytes each.
std::optional<CChainText> ConvertWithChain(const CDecodeChain& chain, std::string_view text,
                                           const std::function<void()>& idle = {},
                                           size_t nBlockBytes = 1 << 18);
