/*
 * Turns the command line into a ConvOptions. Each option is a row of kOptions with its long and
 * short name, whether it takes a value, and a function that applies the value. ParseOptions splits
 * each argument into name and value, finds its row with FindOption, checks the value against the
 * row's use and calls the row's function, which sets the options or returns why it refused.
 * Reconcile judges the options together only after every argument, so their order does not matter
 * to those checks. UsageText builds the help text once, with the chain vocabulary appended.
 */
#include "Options.h"

#include "DecodeChain.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Option values are keywords compared without regard to ASCII case.
bool SameKeyword(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded: "UTF-8" matches "utf-8", but bytes above 0x7F must match
    // exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// One accepted spelling of an option value and the value it stands for.
template <typename T> struct Keyword {
    std::string_view name;
    T value;
};

template <typename T, size_t N>
std::optional<T> FindKeyword(std::string_view name, const Keyword<T> (&keywords)[N]) {
    // Searches in table order and the first matching spelling wins; several spellings may map to
    // one value.
    for (const Keyword<T>& keyword : keywords)
        if (SameKeyword(name, keyword.name)) return keyword.value;
    return std::nullopt;
}

const Keyword<Decoding> kDecodings[] = {
    {"qp", Decoding::QuotedPrintable}, {"url", Decoding::Url},   {"none", Decoding::None},
    {"auto", Decoding::Auto},          {"mail", Decoding::Mail},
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

// One row per option. FindOption scans these, and apply receives the value ParseOptions settled
// on.
struct OptionRow {
    std::string_view longName; // without its "--"
    char shortName;            // 0 for none
    ValueUse use;
    std::string_view valueNoun; // said when a required value is missing
    ApplyOption apply;
};

// Flag points to a bool member of ConvOptions, so one template serves every on/off option; the
// value is ignored because these rows take none.
template <bool ConvOptions::*Flag, bool On>
std::string SetFlag(ConvOptions& options, std::optional<std::string_view>) {
    options.*Flag = On;
    return {};
}

// A line step: remembered as given, since the ranker chooses the steps itself.
template <bool ConvOptions::*Flag, bool On>
std::string SetStep(ConvOptions& options, std::optional<std::string_view> value) {
    // Set even for --no-jis, so Reconcile refuses any explicit step with auto or mail, not only
    // the steps that turn something on.
    options.bStepsGiven = true;
    return SetFlag<Flag, On>(options, value);
}

std::string SetDecoding(ConvOptions& options, std::optional<std::string_view> value) {
    // *value is always present here: the row is Required, and ParseOptions refuses a missing or
    // empty value before calling.
    const std::optional<Decoding> decode = FindKeyword(*value, kDecodings);
    if (!decode) return "--decode takes qp, url, none, auto or mail, not '" + std::string(*value) + "'";
    options.decode = *decode;
    // Recorded so Reconcile can tell an explicit non-auto decoding, which ranking options refuse,
    // from the default.
    options.bDecodeGiven = true;
    return {};
}

// A count of 1 or more.
std::optional<size_t> ParseCount(std::string_view text) {
    size_t n = 0;
    // Six digits at most keeps n within 999999, so the loop cannot overflow. "0", "000", "+5" and
    // "5x" are refused; "05" is read as 5.
    if (text.empty() || text.size() > 6) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    if (n == 0) return std::nullopt;
    return n;
}

std::string SetCandidates(ConvOptions& options, std::optional<std::string_view> value) {
    // A bare "--candidates" brings no value and means 5; "--candidates=" brings an empty one,
    // which ParseCount refuses.
    const std::optional<size_t> n = value ? ParseCount(*value) : std::optional<size_t>(5);
    if (!n) return "--candidates takes a count of 1 or more, not '" + std::string(*value) + "'";
    options.nCandidates = *n;
    return {};
}

std::string SetPick(ConvOptions& options, std::optional<std::string_view> value) {
    const std::optional<size_t> n = ParseCount(*value);
    if (!n) return "--pick takes a rank of 1 or more, not '" + std::string(*value) + "'";
    // Reconcile counts only a rank above 1 as asking for ranking, so --pick=1 behaves like no
    // --pick there.
    options.nPick = *n;
    return {};
}

// What options given together mean, or why they do not go together.
std::string Reconcile(ConvOptions& options) {
    // Order matters. The conflict with an explicit decoding is checked before ranking forces auto,
    // and the step checks come after that. So "--explain --jis" is refused for auto although
    // --decode was never given. "--decode=qp --pick=2" is refused, while "--pick=2" alone selects
    // auto.
    const bool bRanking = options.nCandidates > 0 || options.nPick > 1 || options.bExplain;
    if (bRanking && options.bDecodeGiven && options.decode != Decoding::Auto)
        return "--candidates, --pick and --explain go with --decode=auto";
    if (bRanking) options.decode = Decoding::Auto;
    if (options.decode == Decoding::Mail && options.bStepsGiven)
        return "--decode=mail finds each part's character set itself; --jis, --no-jis, --euc and "
               "--restore-esc do not combine with it";
    if (options.decode == Decoding::Auto && options.bStepsGiven)
        return "--jis, --no-jis, --euc and --restore-esc do not combine with --decode=auto (it chooses the "
               "steps)";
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

// Long names are matched exactly, with case; only help and output have a short name.
const OptionRow kOptions[] = {
    {"help", 'h', ValueUse::None, "", SetFlag<&ConvOptions::bHelp, true>},
    {"version", 0, ValueUse::None, "", SetFlag<&ConvOptions::bVersion, true>},
    {"decode", 0, ValueUse::Required, "a decoding", SetDecoding},
    {"jis", 0, ValueUse::None, "", SetStep<&ConvOptions::bJis, true>},
    {"no-jis", 0, ValueUse::None, "", SetStep<&ConvOptions::bJis, false>},
    {"restore-esc", 0, ValueUse::None, "", SetStep<&ConvOptions::bRestoreEsc, true>},
    {"euc", 0, ValueUse::None, "", SetStep<&ConvOptions::bEuc, true>},
    {"candidates", 0, ValueUse::Optional, "", SetCandidates},
    {"pick", 0, ValueUse::Required, "a rank", SetPick},
    {"explain", 0, ValueUse::None, "", SetFlag<&ConvOptions::bExplain, true>},
    {"to", 0, ValueUse::Required, "an encoding", SetEncoding},
    {"original", 0, ValueUse::None, "", SetFlag<&ConvOptions::bOriginal, true>},
    {"output", 'o', ValueUse::Required, "a file name", SetOutput},
};

// `name` is "--long" or "-x".
const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        // A long name must match a row's name whole, and a short one must be exactly "-x". A lone
        // "-" never gets here, because ParseOptions takes it as an input.
        if (name.starts_with("--") ? name.substr(2) == row.longName
                                   : row.shortName != 0 && name.size() == 2 && name[1] == row.shortName)
            return &row;
    }
    return nullptr;
}

} // namespace

const char* UsageText() {
    // Built on the first call; the static string keeps the returned pointer valid until the
    // program ends.
    static const std::string text =
        std::string(
            "usage: vuxconv [OPTIONS] [FILE...]      no FILE, or \"-\", reads standard input\n"
            "  --decode=qp|url|none|auto|mail\n"
            "                         qp (default): lines cut after each LF, joined by the soft line\n"
            "                         break rule, decoded as Quoted-printable; url: joined by the\n"
            "                         continuation rule, URL-decoded; none: lines as they are; auto:\n"
            "                         each input decoded by the best of the decoding chains below\n"
            "                         (ranked on up to 16 KiB from its start); when the best two are\n"
            "                         too close, \"undecided\" and the runner-up go to standard error\n"
            "                         and the best is applied; mail: each input is one whole mail: its\n"
            "                         From, To, Cc, Date and Subject, its text parts and a line for each\n"
            "                         attachment, every part read in its own transfer encoding and\n"
            "                         character set\n"
            "  --candidates[=N]       list up to N (default 5) ranked chains of each input instead of\n"
            "                         converting: RANK<TAB>SCORE<TAB>CHAIN<TAB>PREVIEW, the score from\n"
            "                         0 to 1, the preview the first 60 characters decoded, with\n"
            "                         \\t \\n \\r \\\\ and \\xHH for controls\n"
            "  --pick=K               apply the K-th ranked chain instead of the first\n"
            "  --explain              name the chain applied to each input on standard error\n"
            "  --jis / --no-jis       convert each logical line from JIS to Shift_JIS after decoding\n"
            "                         (default --jis); what cannot be converted is kept\n"
            "  --restore-esc          restore lost ESC bytes in each logical line after decoding,\n"
            "                         before the JIS step\n"
            "  --euc                  convert each logical line from EUC to Shift_JIS after the steps\n"
            "                         above\n"
            "  --to=sjis|utf-8        output encoding (default utf-8): sjis writes the converted bytes\n"
            "                         exactly; utf-8 decodes them as code page 932, a byte that does\n"
            "                         not decode becoming U+FFFD; also utf8, shift_jis, shift-jis,\n"
            "                         cp932, ms932, windows-31j, in any case; with --decode=mail, sjis\n"
            "                         stops at the first character that code page 932 cannot hold\n"
            "  --original             write the original lines instead of the converted ones\n"
            "  -o, --output=FILE      write to FILE: a file is written whole to a temporary file beside it\n"
            "                         and renamed over it, a FIFO or device is written in place\n"
            "  -h, --help / --version\n"
            "A value an option needs may follow it as \"--to=sjis\" or as the next argument \"--to sjis\".\n"
            "Decoding chains are step names joined by \"+\" in the order applied, e.g. qp+iso-2022-jp,\n"
            "base64+utf-8, esc-lost+iso-2022-jp, utf-8+utf-8>cp932:\n") +
        ChainVocabulary();
    return text.c_str();
}

std::optional<ConvOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
    ConvOptions options;
    bool bOptionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // After "--" every argument is an input, even one starting with '-'. So are "-", an empty
        // argument and anything that does not start with '-'.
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
        // A long option without '=' keeps its whole text as the name, because find gives npos. A
        // short one is its first two characters, so "-oout.txt" gives the name "-o" and the value
        // "out.txt".
        const size_t nameEnd = bLong ? arg.find('=') : std::min<size_t>(arg.size(), 2);
        const std::string_view name = arg.substr(0, nameEnd);
        std::optional<std::string_view> value;
        if (nameEnd < arg.size()) value = arg.substr(nameEnd + (bLong ? 1 : 0));

        const OptionRow* row = FindOption(name);
        if (!row) {
            // The long form is reported without its value and the short one in full, so "-xyz" is
            // reported whole.
            error = "unknown option '" + std::string(bLong ? name : arg) + "'";
            return std::nullopt;
        }
        // Also catches "-hx", because the rest after "-h" counts as a value.
        if (row->use == ValueUse::None && value) {
            error = std::string(name) + " takes no value";
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like: "--to --jis" reads "--jis" as the
        // encoding and fails there.
        if (row->use == ValueUse::Required && !value && i + 1 < argc) value = argv[++i];
        // An empty value, as in "--to=", counts as missing.
        if (row->use == ValueUse::Required && (!value || value->empty())) {
            error = std::string(name) + " needs " + std::string(row->valueNoun);
            return std::nullopt;
        }
        // A row's function returns an empty string on success, which leaves error empty for the
        // caller.
        error = row->apply(options, value);
        if (!error.empty()) return std::nullopt;
    }
    // Combinations are judged only once all arguments are in.
    error = Reconcile(options);
    if (!error.empty()) return std::nullopt;
    return options;
}
