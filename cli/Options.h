// The command line of vuxconv.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class Decoding { QuotedPrintable, Url, None, Auto, Mail };
enum class OutputEncoding { ShiftJis, Utf8 };

struct ConvOptions {
    Decoding decode = Decoding::QuotedPrintable;
    bool bJis = true;
    bool bRestoreEsc = false;
    bool bEuc = false;
    OutputEncoding to = OutputEncoding::Utf8;
    bool bOriginal = false;
    std::optional<std::string> output; // -o FILE
    std::vector<std::string> inputs;   // "-" is standard input; none means standard input
    // The ranker: --candidates[=N] lists N candidates instead of converting, --pick=K applies the
    // K-th, --explain names the chain applied on standard error.
    size_t nCandidates = 0;
    size_t nPick = 1;
    bool bExplain = false;
    bool bStepsGiven = false;  // --jis, --no-jis, --euc or --restore-esc was given
    bool bDecodeGiven = false; // --decode was given
    bool bHelp = false;
    bool bVersion = false;
};

// Parses argv[1..argc); on a bad option returns nullopt with the reason in `error`.
std::optional<ConvOptions> ParseOptions(int argc, const char* const* argv, std::string& error);

// The usage text printed by --help.
const char* UsageText();
