/*
 * Checks that DetectCharset picks a charset kind from the bytes and uses an optional label only as
 * a hint. The label is kept when the bytes fit it or are plain ASCII, and is overruled when the
 * bytes plainly belong to another Japanese or Unicode encoding.
 */
#include "DetectCharset.h"

#include <gtest/gtest.h>

namespace {

struct DetectCase {
    std::string bytes;
    const char* label; // empty: no label
    CharsetKind kind;
    const char* why;
};

const std::string kSjis =
    "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\x81\x41\x90\xA2\x8A\x45"; // こんにちは、世界
const std::string kEuc = "\xA4\xB3\xA4\xF3\xA4\xCB\xA4\xC1\xA4\xCF\xA1\xA2\xC0\xA4\xB3\xA6"; // the same
const std::string kUtf8 = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF"; // こんにちは
// kJis uses only 7-bit bytes, so only its escape sequences set it apart from ASCII.
const std::string kJis = "\x1B$B$3$s$K$A$O\x1B(B";

TEST(DetectCharset, TheLabelIsAHintTheBytesDecide) {
    const DetectCase cases[] = {
        {kSjis, "Shift_JIS", CharsetKind::Cp932, "a label that holds"},
        {kEuc, "EUC-JP", CharsetKind::EucJp, "a label that holds"},
        {kJis, "ISO-2022-JP", CharsetKind::Iso2022Jp, "a label that holds"},
        {kSjis, "", CharsetKind::Cp932, "no label"},
        {kEuc, "", CharsetKind::EucJp, "no label"},
        {kUtf8, "", CharsetKind::Utf8, "no label"},
        {kJis, "", CharsetKind::Iso2022Jp, "no label, escapes"},
        {kJis, "us-ascii", CharsetKind::Iso2022Jp, "JIS escapes under us-ascii"},
        {kSjis, "ISO-2022-JP", CharsetKind::Cp932, "eight-bit bytes under ISO-2022-JP"},
        {kEuc, "UTF-8", CharsetKind::EucJp, "invalid UTF-8 under utf-8"},
        {kEuc, "Shift_JIS", CharsetKind::EucJp, "EUC-JP reads cleanly as half-width kana, but is not"},
        {kSjis, "iso-8859-1", CharsetKind::Cp932, "Shift_JIS under a Western label"},
        {kUtf8, "windows-1252", CharsetKind::Utf8, "UTF-8 under a Western label"},
        {"caf\xE9 cr\xE8me", "iso-8859-1", CharsetKind::Latin1, "real Latin-1 keeps its label"},
        {"plain text", "", CharsetKind::Utf8, "ASCII"},
        {"plain text", "ISO-2022-JP", CharsetKind::Iso2022Jp, "ASCII keeps its label"},
        {std::string("a\0b\0", 4), "UTF-16LE", CharsetKind::Utf16Le, "UTF-16 keeps its label"},
    };
    for (const DetectCase& c : cases) {
        // An empty label string means no hint, so it is passed as an empty optional rather than
        // given to CharsetFromLabel.
        const std::optional<CCharset> label =
            *c.label ? CharsetFromLabel(c.label) : std::optional<CCharset>();
        // Only the kind of the returned charset is compared.
        EXPECT_EQ(DetectCharset(c.bytes, label).kind, c.kind) << c.why;
    }
}

} // namespace
