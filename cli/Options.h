// The command line of vuxconv.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class Decoding { QuotedPrintable, Url, None };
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
    bool bHelp = false;
    bool bVersion = false;
};

// Parses argv[1..argc); on a bad option returns nullopt with the reason in `error`.
std::optional<ConvOptions> ParseOptions(int argc, const char* const* argv, std::string& error);

// The usage text printed by --help.
const char* UsageText();
