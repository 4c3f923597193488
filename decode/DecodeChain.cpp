/*
 * Converts decoding chains to and from their machine form and puts their steps into words. Name
 * and Parse use the same step order: a transfer, a repair, the charset, then up to two reversals
 * written "original>readAs", with "~" added when the reversal is lossy. The name tables below and
 * ChainCharsetName supply every step name, so each name that Name builds from a chain of the eight
 * listed charsets reads back through Parse. Parse also rejects a repair on a charset other than
 * ISO-2022-JP and a mail transfer that is not followed by UTF-8.
 */
#include "DecodeChain.h"

#include <array>
#include <utility>

namespace {

// Transfer::None and EscRepair::None have no entry: Name writes no step for them, and Parse can
// only leave them unset.
constexpr std::array<std::pair<Transfer, std::string_view>, 4> kTransfers = {
    {{Transfer::QuotedPrintable, "qp"},
     {Transfer::Base64, "base64"},
     {Transfer::Url, "url"},
     {Transfer::Mail, "mail"}}};
constexpr std::array<std::pair<EscRepair, std::string_view>, 3> kRepairs = {
    {{EscRepair::Lost, "esc-lost"}, {EscRepair::QuestionMark, "esc-qmark"}, {EscRepair::Caret, "esc-caret"}}};
// These are the only charsets that CharsetNamed, and so Parse, reads by name.
constexpr std::array<CharsetKind, 8> kCharsets = {
    CharsetKind::Iso2022Jp, CharsetKind::Cp932,   CharsetKind::EucJp,  CharsetKind::Utf8,
    CharsetKind::Utf16Le,   CharsetKind::Utf16Be, CharsetKind::Latin1, CharsetKind::Windows1252};

// A linear search over the eight names; since none of them is empty, an empty step matches
// nothing.
std::optional<CharsetKind> CharsetNamed(std::string_view name) {
    for (const CharsetKind c : kCharsets)
        if (ChainCharsetName(c) == name) return c;
    return std::nullopt;
}

std::string_view CharsetWords(CharsetKind charset) {
    switch (charset) {
    case CharsetKind::Iso2022Jp:
        return "JIS";
    case CharsetKind::Cp932:
        return "Shift_JIS";
    case CharsetKind::EucJp:
        return "EUC";
    case CharsetKind::Utf8:
        return "UTF-8";
    case CharsetKind::Utf16Le:
        return "UTF-16LE";
    case CharsetKind::Utf16Be:
        return "UTF-16BE";
    case CharsetKind::Latin1:
        return "ISO-8859-1";
    case CharsetKind::Windows1252:
        return "Windows-1252";
    default: // no chain reads the others
        return "";
    }
}

} // namespace

// Only the first nReversals entries are compared, so whatever is left in an unused slot does not
// affect equality.
bool CDecodeChain::operator==(const CDecodeChain& other) const {
    if (transfer != other.transfer || repair != other.repair || charset != other.charset ||
        nReversals != other.nReversals)
        return false;
    for (int i = 0; i < nReversals; ++i)
        if (!(reversals[i] == other.reversals[i])) return false;
    return true;
}

bool CDecodeChain::IsLossy() const noexcept {
    for (int i = 0; i < nReversals; ++i)
        if (reversals[i].bLossy) return true;
    return false;
}

// For example, a chain with transfer Url, charset Utf8 and one lossy reversal from utf-8 read as
// cp932 gives "url+utf-8+utf-8>cp932~".
std::string CDecodeChain::Name() const {
    std::string name;
    auto add = [&name](std::string_view step) {
        if (!name.empty()) name += '+';
        name += step;
    };
    for (const auto& [t, n] : kTransfers)
        if (t == transfer) add(n);
    for (const auto& [r, n] : kRepairs)
        if (r == repair) add(n);
    // The charset is always written, since every chain has one, even when it is the default utf-8.
    add(ChainCharsetName(charset));
    for (int i = 0; i < nReversals; ++i) {
        add(ChainCharsetName(reversals[i].original));
        name += '>';
        name += ChainCharsetName(reversals[i].readAs);
        if (reversals[i].bLossy) name += '~';
    }
    return name;
}

// The steps follow the same order as in Name, joined by arrows instead of "+".
std::string CDecodeChain::Words() const {
    std::string words;
    auto add = [&words](std::string_view step) {
        if (!words.empty()) words += " → ";
        words += step;
    };
    if (transfer == Transfer::QuotedPrintable) add("Quoted-printable");
    if (transfer == Transfer::Base64) add("Base64");
    if (transfer == Transfer::Url) add("URLエンコード");
    if (transfer == Transfer::Mail) add("メール全体");
    if (repair == EscRepair::Lost) add("ESC復元");
    if (repair == EscRepair::QuestionMark) add("ESC復元(?)");
    if (repair == EscRepair::Caret) add("ESC復元(^[)");
    add(CharsetWords(charset));
    for (int i = 0; i < nReversals; ++i) {
        std::string step = "文字化け戻し(";
        step += CharsetWords(reversals[i].original);
        step += "を";
        step += CharsetWords(reversals[i].readAs);
        step += "で読んだもの";
        step += reversals[i].bLossy ? "、一部欠落)" : ")";
        add(step);
    }
    return words;
}

std::optional<CDecodeChain> CDecodeChain::Parse(std::string_view name) {
    CDecodeChain chain;
    bool bCharset = false;
    bool bRepairAllowed = true;
    bool bTransferAllowed = true;
    // Each pass takes one step up to the next "+". For example, "qp+iso-2022-jp" sets the transfer
    // from "qp" and then the charset from "iso-2022-jp".
    while (!name.empty()) {
        const size_t plus = name.find('+');
        const std::string_view step = name.substr(0, plus);
        name = plus == std::string_view::npos ? std::string_view() : name.substr(plus + 1);
        // A trailing "+" such as in "utf-8+" fails here. An empty step in the middle, as in
        // "qp++utf-8", fails later, because CharsetNamed finds no charset named "".
        if (plus != std::string_view::npos && name.empty()) return std::nullopt;
        if (bCharset) {
            const size_t gt = step.find('>');
            // Once the charset is read, every later step has to be a reversal; a third reversal is
            // rejected.
            if (gt == std::string_view::npos || chain.nReversals == 2) return std::nullopt;
            std::string_view readAs = step.substr(gt + 1);
            Reversal r{};
            // A "~" counts only at the end of the step, and it is taken off before the name is
            // looked up.
            if (readAs.ends_with('~')) {
                r.bLossy = true;
                readAs.remove_suffix(1);
            }
            const auto original = CharsetNamed(step.substr(0, gt));
            const auto read = CharsetNamed(readAs);
            // A side left empty, as in "utf-8>", names no charset, so the step fails.
            if (!original || !read) return std::nullopt;
            r.original = *original;
            r.readAs = *read;
            chain.reversals[chain.nReversals++] = r;
            continue;
        }
        bool bFound = false;
        // A transfer is taken only once and only before a repair, and a repair closes off both. So
        // "qp+qp" and "esc-lost+qp" fall through to CharsetNamed, which rejects them.
        for (const auto& [t, n] : kTransfers)
            if (n == step && bTransferAllowed) {
                chain.transfer = t;
                bTransferAllowed = false;
                bFound = true;
            }
        for (const auto& [r, n] : kRepairs)
            if (n == step && bRepairAllowed) {
                chain.repair = r;
                bRepairAllowed = bTransferAllowed = false;
                bFound = true;
            }
        if (bFound) continue;
        const auto charset = CharsetNamed(step);
        if (!charset) return std::nullopt;
        chain.charset = *charset;
        bCharset = true;
    }
    // An empty name, or a name with only a transfer or a repair, never sets a charset and is
    // rejected.
    if (!bCharset) return std::nullopt;
    if (chain.repair != EscRepair::None && chain.charset != CharsetKind::Iso2022Jp) return std::nullopt;
    if (chain.transfer == Transfer::Mail && chain.charset != CharsetKind::Utf8) return std::nullopt;
    return chain;
}

const char* ChainVocabulary() {
    // The result is a string literal, valid for the whole run of the program.
    return "  transfers: qp (Quoted-printable), base64, url (URL encoding), mail (a whole mail: its\n"
           "             header fields and text parts, always followed by utf-8)\n"
           "  repairs:   esc-lost, esc-qmark, esc-caret (JIS whose ESC bytes were lost, shown as \"?\" or\n"
           "             as \"^[\"; put back before reading the JIS)\n"
           "  charsets:  iso-2022-jp, cp932, euc-jp, utf-8, utf-16le, utf-16be\n"
           "  reversals: X>Y undoes text in X whose bytes were read as Y (utf-8>cp932, cp932>windows-1252,\n"
           "             cp932>iso-8859-1, utf-8>windows-1252, utf-8>iso-8859-1, euc-jp>cp932,\n"
           "             cp932>euc-jp), up to two; X>Y~ when bytes lost on the way stay U+FFFD\n";
}
