// Which character set a text is in, found from the label a mail or a file gives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class CharsetKind : unsigned char {
    Utf8,
    Utf16, // byte order from a byte-order mark, else guessed from where the zero bytes stand
    Utf16Le,
    Utf16Be,
    Ascii,
    Latin1,      // ISO-8859-1
    Windows1252, // with its five unassigned bytes read as the C1 controls of the same value
    Cp932,       // Shift_JIS read as code page 932
    EucJp,       // with the NEC and IBM rows of code page 932 and JIS X 0212 after 0x8F
    Iso2022Jp,   // with those rows, half-width katakana and JIS X 0212
    Iconv,       // any other set that the system's iconv knows, by the name in iconvName
};

struct CCharset {
    CharsetKind kind = CharsetKind::Utf8;
    std::string iconvName; // for CharsetKind::Iconv only

    bool operator==(const CCharset&) const = default;
};

// The character set a label names: case-insensitive, surrounding blanks and quotes ignored, the
// common aliases of each Japanese set and of UTF-8/16 understood ("sjis", "windows-31j", "x-euc-jp",
// "cp50221", "utf8", ...). Any other label that iconv can open is CharsetKind::Iconv; none when iconv
// cannot open it either.
std::optional<CCharset> CharsetFromLabel(std::string_view label);

// The usual name of a character set ("ISO-2022-JP", "Shift_JIS", ..., or the iconv name).
std::string CharsetName(const CCharset& charset);
