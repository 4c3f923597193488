/*
 * Turns a charset label into a CCharset and back into a usual name. CharsetFromLabel strips blanks
 * and quotes from both ends and lower-cases the label. It then looks the result up in a fixed
 * alias table, so every alias of one set gives the same kind. A label the table lacks is accepted
 * only when iconv can open a converter from it to UTF-8, and then it is kept, lower-cased, as the
 * iconv name. CharsetName maps each fixed kind to one name and returns that stored name for the
 * iconv kind.
 */
#include "Charset.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>

namespace {

// The label must be written in lower case, because it is compared with the lower-cased input and
// an entry with a capital letter would never match.
struct Alias {
    std::string_view label; // lower case
    CharsetKind kind;
};

// Labels seen in mail headers, meta tags and file tools for the sets read by our own code.
constexpr Alias kAliases[] = {
    {"utf-8", CharsetKind::Utf8},
    {"utf8", CharsetKind::Utf8},
    {"unicode-1-1-utf-8", CharsetKind::Utf8},
    {"x-unicode20utf8", CharsetKind::Utf8},
    {"utf-16", CharsetKind::Utf16},
    {"utf16", CharsetKind::Utf16},
    {"unicode", CharsetKind::Utf16},
    {"ucs-2", CharsetKind::Utf16},
    {"utf-16le", CharsetKind::Utf16Le},
    {"utf16le", CharsetKind::Utf16Le},
    {"ucs-2le", CharsetKind::Utf16Le},
    {"utf-16be", CharsetKind::Utf16Be},
    {"utf16be", CharsetKind::Utf16Be},
    {"ucs-2be", CharsetKind::Utf16Be},
    {"us-ascii", CharsetKind::Ascii},
    {"ascii", CharsetKind::Ascii},
    {"us", CharsetKind::Ascii},
    {"ansi_x3.4-1968", CharsetKind::Ascii},
    {"iso646-us", CharsetKind::Ascii},
    {"csascii", CharsetKind::Ascii},
    {"iso-8859-1", CharsetKind::Latin1},
    {"iso8859-1", CharsetKind::Latin1},
    {"iso_8859-1", CharsetKind::Latin1},
    {"iso_8859-1:1987", CharsetKind::Latin1},
    {"latin1", CharsetKind::Latin1},
    {"latin-1", CharsetKind::Latin1},
    {"l1", CharsetKind::Latin1},
    {"cp819", CharsetKind::Latin1},
    {"ibm819", CharsetKind::Latin1},
    {"csisolatin1", CharsetKind::Latin1},
    {"windows-1252", CharsetKind::Windows1252},
    {"cp1252", CharsetKind::Windows1252},
    {"x-cp1252", CharsetKind::Windows1252},
    {"ms-ansi", CharsetKind::Windows1252},
    {"shift_jis", CharsetKind::Cp932},
    {"shift-jis", CharsetKind::Cp932},
    {"shiftjis", CharsetKind::Cp932},
    {"sjis", CharsetKind::Cp932},
    {"x-sjis", CharsetKind::Cp932},
    {"s-jis", CharsetKind::Cp932},
    {"ms_kanji", CharsetKind::Cp932},
    {"csshiftjis", CharsetKind::Cp932},
    {"windows-31j", CharsetKind::Cp932},
    {"cswindows31j", CharsetKind::Cp932},
    {"cp932", CharsetKind::Cp932},
    {"ms932", CharsetKind::Cp932},
    {"ibm-943", CharsetKind::Cp932},
    {"ibm943", CharsetKind::Cp932},
    {"x-ms-cp932", CharsetKind::Cp932},
    {"windows-932", CharsetKind::Cp932},
    {"euc-jp", CharsetKind::EucJp},
    {"eucjp", CharsetKind::EucJp},
    {"x-euc-jp", CharsetKind::EucJp},
    {"x-euc", CharsetKind::EucJp},
    {"ujis", CharsetKind::EucJp},
    {"cseucpkdfmtjapanese", CharsetKind::EucJp},
    {"euc-jp-ms", CharsetKind::EucJp},
    {"eucjp-ms", CharsetKind::EucJp},
    {"eucjp-win", CharsetKind::EucJp},
    {"eucjp-open", CharsetKind::EucJp},
    {"cp51932", CharsetKind::EucJp},
    {"windows-51932", CharsetKind::EucJp},
    {"iso-2022-jp", CharsetKind::Iso2022Jp},
    {"iso2022jp", CharsetKind::Iso2022Jp},
    {"iso-2022-jp-1", CharsetKind::Iso2022Jp},
    {"iso-2022-jp-ms", CharsetKind::Iso2022Jp},
    {"csiso2022jp", CharsetKind::Iso2022Jp},
    {"jis", CharsetKind::Iso2022Jp},
    {"jis7", CharsetKind::Iso2022Jp},
    {"cp50220", CharsetKind::Iso2022Jp},
    {"cp50221", CharsetKind::Iso2022Jp},
    {"cp50222", CharsetKind::Iso2022Jp},
    {"windows-50220", CharsetKind::Iso2022Jp},
    {"windows-50221", CharsetKind::Iso2022Jp},
    {"windows-50222", CharsetKind::Iso2022Jp},
};

// Opens a converter from the name to UTF-8 only to learn whether iconv accepts the name, then
// closes it at once; iconv_open reports failure as (iconv_t)-1.
bool IconvKnows(const std::string& name) {
    const iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

} // namespace

// Example: the input ` 'SJIS'\r\n` loses its spaces, quotes and line end to become "SJIS", is
// lower-cased to "sjis" and matches Cp932 with an empty iconv name. A label made only of blanks or
// quotes is empty after stripping and gives none.
std::optional<CCharset> CharsetFromLabel(std::string_view label) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\r' || c == '\n';
    };
    while (!label.empty() && blank(label.front()))
        label.remove_prefix(1);
    while (!label.empty() && blank(label.back()))
        label.remove_suffix(1);
    if (label.empty()) return std::nullopt;
    std::string lower(label);
    // Each char goes through unsigned char first, because std::tolower is undefined for negative
    // values other than EOF, and bytes above 0x7F are negative where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // The table is searched before iconv, so a name both know, such as "cp932", always gets the
    // program's own decoder and never CharsetKind::Iconv.
    for (const Alias& alias : kAliases)
        if (alias.label == lower) return CCharset{alias.kind, {}};
    // A name iconv takes must not smuggle in its own options ("//TRANSLIT").
    if (lower.find('/') != std::string::npos || !IconvKnows(lower)) return std::nullopt;
    // The stored name is the lower-cased label, and CharsetName hands it back as it is.
    return CCharset{CharsetKind::Iconv, lower};
}

std::string CharsetName(const CCharset& charset) {
    switch (charset.kind) {
    case CharsetKind::Utf8:
        return "UTF-8";
    case CharsetKind::Utf16:
        return "UTF-16";
    case CharsetKind::Utf16Le:
        return "UTF-16LE";
    case CharsetKind::Utf16Be:
        return "UTF-16BE";
    case CharsetKind::Ascii:
        return "US-ASCII";
    case CharsetKind::Latin1:
        return "ISO-8859-1";
    case CharsetKind::Windows1252:
        return "windows-1252";
    case CharsetKind::Cp932:
        return "Shift_JIS";
    case CharsetKind::EucJp:
        return "EUC-JP";
    case CharsetKind::Iso2022Jp:
        return "ISO-2022-JP";
    // Only the iconv kind leaves the switch; its name is the one kept in iconvName, as no fixed
    // name exists for it.
    case CharsetKind::Iconv:
        break;
    }
    return charset.iconvName;
}
