#include "Options.h"

#include <cstring>
#include <string_view>

const char* UsageText() {
    return "usage: vuxconv [OPTIONS] [FILE...]      no FILE, or \"-\", reads standard input\n"
           "  --decode=qp|url|none   qp (default): lines cut after each LF, joined by the soft line break "
           "rule,\n"
           "                         decoded as Quoted-printable; url: joined by the continuation rule,\n"
           "                         URL-decoded; none: lines as they are\n"
           "  --jis / --no-jis       pass each logical line through jis2sjis after decoding (default --jis)\n"
           "  --restore-esc          restore lost ESC bytes in each logical line after decoding, before "
           "jis2sjis\n"
           "  --euc                  pass each logical line through euc2sjis after the steps above\n"
           "  --to=sjis|utf-8        output encoding (default utf-8): sjis writes the converted bytes "
           "exactly;\n"
           "                         utf-8 decodes them as code page 932, a byte that does not decode\n"
           "                         becoming U+FFFD\n"
           "  --original             write the original lines instead of the converted ones\n"
           "  -o FILE                write to FILE (written whole to a temporary file and renamed)\n"
           "  -h, --help / --version\n";
}

std::optional<ConvOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
    ConvOptions options;
    bool bOptionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (bOptionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
            options.inputs.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            bOptionsEnd = true;
        } else if (arg == "-h" || arg == "--help") {
            options.bHelp = true;
        } else if (arg == "--version") {
            options.bVersion = true;
        } else if (arg == "--jis") {
            options.bJis = true;
        } else if (arg == "--no-jis") {
            options.bJis = false;
        } else if (arg == "--restore-esc") {
            options.bRestoreEsc = true;
        } else if (arg == "--euc") {
            options.bEuc = true;
        } else if (arg == "--original") {
            options.bOriginal = true;
        } else if (arg.starts_with("--decode=")) {
            const std::string_view value = arg.substr(std::strlen("--decode="));
            if (value == "qp")
                options.decode = Decoding::QuotedPrintable;
            else if (value == "url")
                options.decode = Decoding::Url;
            else if (value == "none")
                options.decode = Decoding::None;
            else {
                error = "--decode takes qp, url or none, not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg.starts_with("--to=")) {
            const std::string_view value = arg.substr(std::strlen("--to="));
            if (value == "sjis")
                options.to = OutputEncoding::ShiftJis;
            else if (value == "utf-8")
                options.to = OutputEncoding::Utf8;
            else {
                error = "--to takes sjis or utf-8, not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "-o" || (arg.starts_with("-o") && !arg.starts_with("--"))) {
            std::string_view file = arg.substr(2);
            if (file.empty()) {
                if (i + 1 >= argc) {
                    error = "-o needs a file name";
                    return std::nullopt;
                }
                file = argv[++i];
            }
            if (file.empty()) {
                error = "-o needs a file name";
                return std::nullopt;
            }
            options.output = std::string(file);
        } else if (arg == "--decode" || arg == "--to") {
            error = std::string(arg) + " needs a value (" + std::string(arg) + "=...)";
            return std::nullopt;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return options;
}
