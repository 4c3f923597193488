#include "Options.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

// Option values are keywords compared without regard to ASCII case.
bool SameKeyword(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

template <typename T> struct Keyword {
    std::string_view name;
    T value;
};

template <typename T, size_t N>
std::optional<T> FindKeyword(std::string_view name, const Keyword<T> (&keywords)[N]) {
    for (const Keyword<T>& keyword : keywords)
        if (SameKeyword(name, keyword.name)) return keyword.value;
    return std::nullopt;
}

const Keyword<Decoding> kDecodings[] = {
    {"qp", Decoding::QuotedPrintable},
    {"url", Decoding::Url},
    {"none", Decoding::None},
};

// The names other tools give the two encodings.
const Keyword<OutputEncoding> kEncodings[] = {
    {"utf-8", OutputEncoding::Utf8},           {"utf8", OutputEncoding::Utf8},
    {"sjis", OutputEncoding::ShiftJis},        {"shift_jis", OutputEncoding::ShiftJis},
    {"shift-jis", OutputEncoding::ShiftJis},   {"shiftjis", OutputEncoding::ShiftJis},
    {"cp932", OutputEncoding::ShiftJis},       {"ms932", OutputEncoding::ShiftJis},
    {"windows-31j", OutputEncoding::ShiftJis},
};

enum class ValueUse {
    None,     // a flag: "--jis"
    Required, // "--to=utf-8" or "--to utf-8"; "-o FILE" or "-oFILE"
    Optional, // only "--name=VALUE"; "--name" alone leaves the value out
};

// Sets what the option asks for. `value` is nullopt for a flag or a left-out optional value.
// Returns why the value is refused, or an empty string.
using ApplyOption = std::string (*)(ConvOptions& options, std::optional<std::string_view> value);

struct OptionRow {
    std::string_view longName; // without its "--"
    char shortName;            // 0 for none
    ValueUse use;
    std::string_view valueNoun; // said when a required value is missing
    ApplyOption apply;
};

template <bool ConvOptions::*Flag, bool On>
std::string SetFlag(ConvOptions& options, std::optional<std::string_view>) {
    options.*Flag = On;
    return {};
}

std::string SetDecoding(ConvOptions& options, std::optional<std::string_view> value) {
    const std::optional<Decoding> decode = FindKeyword(*value, kDecodings);
    if (!decode) return "--decode takes qp, url or none, not '" + std::string(*value) + "'";
    options.decode = *decode;
    return {};
}

std::string SetEncoding(ConvOptions& options, std::optional<std::string_view> value) {
    const std::optional<OutputEncoding> to = FindKeyword(*value, kEncodings);
    if (!to) return "--to takes sjis or utf-8, not '" + std::string(*value) + "'";
    options.to = *to;
    return {};
}

std::string SetOutput(ConvOptions& options, std::optional<std::string_view> value) {
    options.output = std::string(*value);
    return {};
}

const OptionRow kOptions[] = {
    {"help", 'h', ValueUse::None, "", SetFlag<&ConvOptions::bHelp, true>},
    {"version", 0, ValueUse::None, "", SetFlag<&ConvOptions::bVersion, true>},
    {"decode", 0, ValueUse::Required, "a decoding", SetDecoding},
    {"jis", 0, ValueUse::None, "", SetFlag<&ConvOptions::bJis, true>},
    {"no-jis", 0, ValueUse::None, "", SetFlag<&ConvOptions::bJis, false>},
    {"restore-esc", 0, ValueUse::None, "", SetFlag<&ConvOptions::bRestoreEsc, true>},
    {"euc", 0, ValueUse::None, "", SetFlag<&ConvOptions::bEuc, true>},
    {"to", 0, ValueUse::Required, "an encoding", SetEncoding},
    {"original", 0, ValueUse::None, "", SetFlag<&ConvOptions::bOriginal, true>},
    {"output", 'o', ValueUse::Required, "a file name", SetOutput},
};

// `name` is "--long" or "-x".
const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        if (name.starts_with("--") ? name.substr(2) == row.longName
                                   : row.shortName != 0 && name.size() == 2 && name[1] == row.shortName)
            return &row;
    }
    return nullptr;
}

} // namespace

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
           "                         becoming U+FFFD; also utf8, shift_jis, shift-jis, cp932, ms932,\n"
           "                         windows-31j, in any case\n"
           "  --original             write the original lines instead of the converted ones\n"
           "  -o, --output=FILE      write to FILE: a file is written whole to a temporary file beside it\n"
           "                         and renamed over it, a FIFO or device is written in place\n"
           "  -h, --help / --version\n"
           "A value an option needs may follow it as \"--to=sjis\" or as the next argument \"--to sjis\".\n";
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
            continue;
        }
        // "--name=VALUE" and, for a short option, "-xVALUE" carry their value.
        const bool bLong = arg.starts_with("--");
        const size_t nameEnd = bLong ? arg.find('=') : std::min<size_t>(arg.size(), 2);
        const std::string_view name = arg.substr(0, nameEnd);
        std::optional<std::string_view> value;
        if (nameEnd < arg.size()) value = arg.substr(nameEnd + (bLong ? 1 : 0));

        const OptionRow* row = FindOption(name);
        if (!row) {
            error = "unknown option '" + std::string(bLong ? name : arg) + "'";
            return std::nullopt;
        }
        if (row->use == ValueUse::None && value) {
            error = std::string(name) + " takes no value";
            return std::nullopt;
        }
        if (row->use == ValueUse::Required && !value && i + 1 < argc) value = argv[++i];
        if (row->use == ValueUse::Required && (!value || value->empty())) {
            error = std::string(name) + " needs " + std::string(row->valueNoun);
            return std::nullopt;
        }
        error = row->apply(options, value);
        if (!error.empty()) return std::nullopt;
    }
    return options;
}
