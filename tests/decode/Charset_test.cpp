/*
 * Tests how CharsetFromLabel turns a charset label, as found in mail or given by a tool, into a
 * CCharset, and that CharsetName gives back a label that maps to the same charset. Labels with a
 * kind of their own map to it whatever their case, quotes or surrounding blanks. Other labels
 * iconv knows become Iconv. Unknown labels, iconv options, and empty or quote-only labels give
 * nothing.
 */
#include "Charset.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct LabelCase {
    const char* label;
    std::optional<CharsetKind> kind; // none: the label names no character set
    const char* why;
};

TEST(CharsetFromLabel, AliasesAnyCaseQuotesAndBlanks) {
    const LabelCase cases[] = {
        {"Shift_JIS", CharsetKind::Cp932, "mail's registered name"},
        {"SJIS", CharsetKind::Cp932, "common tool alias"},
        {"Windows-31J", CharsetKind::Cp932, "the registered name of code page 932"},
        {"x-sjis", CharsetKind::Cp932, "old mailers"},
        {" \"iso-2022-JP\" ", CharsetKind::Iso2022Jp, "quoted parameter with blanks"},
        {"CP50221", CharsetKind::Iso2022Jp, "the Windows code page of the superset"},
        {"x-euc-jp", CharsetKind::EucJp, "old mailers"},
        {"eucJP-ms", CharsetKind::EucJp, "the variant with the vendor rows"},
        {"UTF8", CharsetKind::Utf8, "missing hyphen"},
        {"utf-16le", CharsetKind::Utf16Le, "lower case"},
        {"UTF-16", CharsetKind::Utf16, "byte order from the mark"},
        {"latin1", CharsetKind::Latin1, "alias"},
        {"us-ascii", CharsetKind::Ascii, "mail's default"},
        {"CP1252", CharsetKind::Windows1252, "alias"},
        {"ISO-8859-15", CharsetKind::Iconv, "left to iconv"},
        {"koi8-r", CharsetKind::Iconv, "left to iconv"},
        {"no-such-charset", std::nullopt, "iconv does not know it"},
        {"UTF-8//TRANSLIT", std::nullopt, "iconv options are not names"},
        {"", std::nullopt, "empty"},
        {" \"\" ", std::nullopt, "only quotes"},
    };
    for (const LabelCase& c : cases) {
        const std::optional<CCharset> charset = CharsetFromLabel(c.label);
        // Comparing has_value first means the next line dereferences c.kind only when both sides
        // hold a value.
        ASSERT_EQ(charset.has_value(), c.kind.has_value()) << c.label << " (" << c.why << ")";
        if (charset) EXPECT_EQ(charset->kind, *c.kind) << c.label << " (" << c.why << ")";
    }
}

// iso-8859-15 takes the Iconv path, so the round trip is checked there as well as for the kinds
// handled directly.
TEST(CharsetFromLabel, NamesRoundTrip) {
    for (const char* label : {"ISO-2022-JP", "Shift_JIS", "EUC-JP", "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-16",
                              "US-ASCII", "ISO-8859-1", "windows-1252", "iso-8859-15"}) {
        const std::optional<CCharset> charset = CharsetFromLabel(label);
        ASSERT_TRUE(charset) << label;
        EXPECT_EQ(CharsetFromLabel(CharsetName(*charset)), charset) << label;
    }
}

} // namespace
