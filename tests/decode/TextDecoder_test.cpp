/*
 * Tests DecodeText and CTextDecoder, which turn bytes in a named charset into UTF-8, count invalid
 * bytes and record the offset of the first one. One table of cases runs whole, cut into two chunks
 * at every offset, and byte by byte. That way, ISO-2022-JP shift state, UTF-16 byte order and
 * characters split between chunks must carry across Decode calls until the call marked last. Other
 * tests cover the three forms an invalid byte can take, offsets collected across chunks, and
 * Reset.
 */
#include "TextDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The UTF-8 encoding of U+FFFD, the replacement form that invalid bytes take by default.
const std::string kFffd = "\xEF\xBF\xBD";

std::string Fffd(int n) {
    std::string s;
    while (n-- > 0)
        s += kFffd;
    return s;
}

// An unknown label throws, which stops the test with an error instead of decoding the case with no
// charset.
CCharset Of(const char* label) {
    const std::optional<CCharset> charset = CharsetFromLabel(label);
    if (!charset) throw std::runtime_error(std::string("no charset ") + label);
    return *charset;
}

// nInvalid counts bytes, not characters; an unassigned three-byte code, for example, counts as 3.
struct DecodeCase {
    const char* label;
    std::string bytes;
    std::string text; // invalid bytes as U+FFFD
    uint64_t nInvalid;
    const char* why;
};

// Expected texts follow Python's cp932/euc_jp/iso2022_jp_ext codecs where those know the code, and
// code page 932's mapping where the vendor rows appear in EUC-JP and JIS.
const DecodeCase kCases[] = {
    // Shift_JIS read as code page 932.
    {"Shift_JIS", "\x82\xA0\x87\x40\xFB\xFC\xEE\xEF\x81\x60\xB1", "あ①髙ⅰ～ｱ", 0,
     "JIS X 0208, NEC row 13, IBM, NEC-selected IBM, wave dash, half-width kana"},
    {"sjis", "a\\b~", "a\\b~", 0, "0x5C and 0x7E are ASCII in code page 932"},
    {"Shift_JIS", "\x80\xA0\xFD\xFE\xFF", Fffd(5), 5, "bytes that start nothing"},
    {"Shift_JIS", "x\x82", "x" + kFffd, 1, "a lead byte at the end"},
    {"Shift_JIS", "\x82 ", kFffd + " ", 1, "a lead byte before a byte that is no trail"},
    {"Shift_JIS", "\x85\x80z", kFffd + kFffd + "z", 2, "an unassigned pair"},
    {"Shift_JIS", "\x85\x40z", kFffd + "@z", 1, "an ASCII trail of an unassigned pair is read again"},
    {"Shift_JIS", "\xF0\x40", "\xEE\x80\x80", 0, "user-defined area to private use"},
    // EUC-JP with the vendor rows and JIS X 0212.
    {"EUC-JP", "\xA4\xA2\xAD\xA1\xF9\xA1\x8F\xB0\xA1\x8E\xB1\x8F\xF3\xF3\xA1\xC1", "あ①纊丂ｱⅰ～", 0,
     "JIS X 0208, NEC row 13, NEC-selected IBM row 89, JIS X 0212, kana, IBM in the 0x8F plane, wave dash"},
    {"EUC-JP", "\x8F\xA2\xF1", "№", 0, "JIS X 0212 row 2"},
    {"EUC-JP", "\x8E\x41", kFffd + "A", 1, "SS2 before a byte that is no kana"},
    {"EUC-JP", "\x8F\xA1\xA1", Fffd(3), 3, "an unassigned JIS X 0212 code"},
    {"EUC-JP", "a\xA4", "a" + kFffd, 1, "a lead byte at the end"},
    {"EUC-JP", "\xA4\x41", kFffd + "A", 1, "a lead byte before ASCII"},
    {"EUC-JP", "\x82\xA0", kFffd + kFffd, 2, "Shift_JIS is not EUC-JP"},
    // ISO-2022-JP and its supersets.
    {"ISO-2022-JP", "\x1B$B$\"\x1B(Ba", "あa", 0, "JIS X 0208 run"},
    {"ISO-2022-JP", "\x1B$@0!\x1B(J\\", "亜\\", 0, "the 1978 designation; JIS Roman read as ASCII"},
    {"ISO-2022-JP", "\x1B$B-!|q\x1B(B", "①ⅰ", 0, "NEC row 13 and NEC-selected IBM row 92"},
    {"ISO-2022-JP",
     "\x1B(I1\x1B(B\x0E"
     "1\x0F"
     "1",
     "ｱｱ1", 0, "half-width kana by ESC ( I and by SO/SI"},
    {"ISO-2022-JP", "\x1B$(D0!\x1B(B", "丂", 0, "JIS X 0212"},
    {"ISO-2022-JP", "\x1B&@\x1B$B$\"\x1B(B", "あ", 0, "the 1990 announcer"},
    {"ISO-2022-JP", "\xB1", "ｱ", 0, "eight-bit kana"},
    {"ISO-2022-JP", "\x1B$B$\"\r\n$$\x1B(B", "あ\r\nい", 0, "a line end inside a run keeps the run"},
    {"ISO-2022-JP", "\x1B$B$", kFffd, 1, "half a pair at the end"},
    {"ISO-2022-JP", "a\x1B", "a" + kFffd, 1, "a lone ESC at the end"},
    {"ISO-2022-JP", "\x1Bxy", kFffd + "xy", 1, "an unknown escape"},
    {"ISO-2022-JP", "\x1B$B$\x1B(Bz", kFffd + "z", 1, "a run closed after half a pair"},
    {"ISO-2022-JP", "\x82\xA0", kFffd + kFffd, 2, "eight-bit bytes that are no kana"},
    {"ISO-2022-JP", "\x1B$B\x7F\x21\x1B(B", "\x7F" + kFffd, 1, "DEL passes, the cell after it is no pair"},
    // Unicode.
    {"UTF-8", "\xE3\x81\x82\xF0\x9F\x98\x80", "あ😀", 0, "three and four bytes"},
    {"UTF-8", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx", 0, "a byte-order mark stays"},
    {"UTF-8",
     "\xE3\x81"
     "A",
     kFffd + kFffd + "A", 2, "a truncated sequence"},
    {"UTF-8", "\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80", Fffd(9), 9, "overlong, surrogate, past U+10FFFF"},
    {"UTF-16LE", std::string("\x42\x30\x3D\xD8\x00\xDEz\0", 8), "あ😀z", 0, "a surrogate pair"},
    {"UTF-16BE", std::string("\xFE\xFF\x30\x42", 4), "あ", 0, "a matching mark is dropped"},
    {"UTF-16", std::string("\xFF\xFE\x42\x30", 4), "あ", 0, "the mark says little-endian"},
    {"UTF-16", std::string("\0A\0B", 4), "AB", 0, "no mark, zero bytes first: big-endian"},
    {"UTF-16", std::string("A\0B\0", 4), "AB", 0, "no mark, zero bytes second: little-endian"},
    {"UTF-16LE", std::string("\x00\xDC\x41", 3), kFffd + kFffd + kFffd, 3,
     "a lone low surrogate, half a unit"},
    {"UTF-16BE", std::string("\xD8\x3D\x00\x41", 4), kFffd + kFffd + "A", 2, "a high surrogate alone"},
    // Single-byte sets and iconv's.
    {"US-ASCII", "a\x80", "a" + kFffd, 1, "eight-bit bytes are not ASCII"},
    {"ISO-8859-1", "\xE9\x80", "é\xC2\x80", 0, "every byte is a character"},
    {"windows-1252", "\x80\x81\x93\xE9", "€\xC2\x81“é", 0, "C1 bytes, one unassigned"},
    {"ISO-8859-15", "\xA4", "€", 0, "through iconv"},
    {"EUC-KR",
     "\xB0\xA1\xFF"
     "a",
     "가" + kFffd + "a", 1, "iconv refuses a byte, decoding goes on"},
};

TEST(TextDecoder, CharsetsTable) {
    for (const DecodeCase& c : kCases) {
        // nFirstInvalid must hold kNoInvalidByte exactly when no byte is invalid.
        const CDecodedText decoded = DecodeText(Of(c.label), c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.label << ": " << c.why;
        EXPECT_EQ(decoded.nInvalid, c.nInvalid) << c.label << ": " << c.why;
        EXPECT_EQ(decoded.nFirstInvalid == kNoInvalidByte, c.nInvalid == 0) << c.label << ": " << c.why;
    }
}

// Cut into two chunks anywhere, and fed byte by byte, every case decodes as it does whole: shift
// states, byte order and characters cut short carry over.
TEST(TextDecoder, ChunksGiveTheSameText) {
    for (const DecodeCase& c : kCases) {
        const CDecodedText whole = DecodeText(Of(c.label), c.bytes);
        // cut runs from 0 to the full size inclusive, so an empty first chunk and an empty last
        // chunk are both tried.
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            // A fresh decoder is used for each cut, because state left by one run would carry into
            // the next.
            CTextDecoder decoder(Of(c.label));
            std::string text;
            decoder.Decode(std::string_view(c.bytes).substr(0, cut), text, false);
            decoder.Decode(std::string_view(c.bytes).substr(cut), text, true);
            EXPECT_EQ(text, whole.text) << c.label << ": " << c.why << ", cut at " << cut;
            EXPECT_EQ(decoder.InvalidCount(), whole.nInvalid) << c.why << ", cut at " << cut;
            EXPECT_EQ(decoder.FirstInvalid(), whole.nFirstInvalid) << c.why << ", cut at " << cut;
        }
        CTextDecoder decoder(Of(c.label));
        std::string text;
        // Every byte goes in alone as not last, and the empty last call then flushes anything
        // still held, such as a final lead byte.
        for (char b : c.bytes)
            decoder.Decode(std::string_view(&b, 1), text, false);
        decoder.Decode({}, text, true);
        EXPECT_EQ(text, whole.text) << c.label << ": " << c.why << ", byte by byte";
    }
}

TEST(TextDecoder, InvalidByteForms) {
    const CCharset sjis = Of("Shift_JIS");
    // The bytes are 'a', 0x80 (which starts nothing), a valid pair, 0xFF, and a lead byte at the
    // end: three invalid bytes.
    const std::string bytes = "a\x80\x82\xA0\xFF\x82";
    EXPECT_EQ(DecodeText(sjis, bytes, InvalidByteForm::Replacement).text, "a" + kFffd + "あ" + kFffd + kFffd);
    // The Byte form copies invalid bytes through raw; HexEscape writes a backslash, 'x' and two
    // uppercase hex digits.
    EXPECT_EQ(DecodeText(sjis, bytes, InvalidByteForm::Byte).text, "a\x80あ\xFF\x82");
    EXPECT_EQ(DecodeText(sjis, bytes, InvalidByteForm::HexEscape).text, "a\\x80あ\\xFF\\x82");
    // Through iconv as well.
    EXPECT_EQ(DecodeText(Of("EUC-KR"),
                         "\xFF"
                         "a",
                         InvalidByteForm::HexEscape)
                  .text,
              "\\xFFa");
}

TEST(TextDecoder, PositionsOfInvalidBytesAcrossChunks) {
    CTextDecoder decoder(Of("EUC-JP"));
    std::vector<uint64_t> positions;
    // Offsets count from the start of the first chunk. The lone byte at 3 is reported only when
    // the next chunk shows that 0x41 is not its trail.
    decoder.CollectInvalid(&positions);
    std::string text;
    decoder.Decode("\xA4\xA2\x80", text, false);    // 0-1 あ, 2 invalid
    decoder.Decode("\xA4", text, false);            // 3 waits for its trail
    decoder.Decode("\x41\x8F\xA1\xA1", text, true); // 3 invalid, 4 A, 5-7 unassigned
    EXPECT_EQ(positions, (std::vector<uint64_t>{2, 3, 5, 6, 7}));
    EXPECT_EQ(decoder.FirstInvalid(), 2u);
    EXPECT_EQ(text, "あ" + kFffd + kFffd + "A" + kFffd + kFffd + kFffd);
    // Reset starts counts and offsets from zero again, so a valid input afterwards reports no
    // invalid bytes.
    decoder.Reset();
    positions.clear();
    text.clear();
    decoder.Decode("\xA4\xA2", text, true);
    EXPECT_EQ(text, "あ");
    EXPECT_EQ(decoder.InvalidCount(), 0u);
    EXPECT_TRUE(positions.empty());
}

// A run opened in one chunk goes on in the next; Reset closes it.
TEST(TextDecoder, Iso2022JpStateCarriesAcrossChunks) {
    CTextDecoder decoder(Of("ISO-2022-JP"));
    std::string text;
    // The first chunk opens a run and ends after one pair, so the second chunk's "$$" is still
    // read as a pair.
    decoder.Decode("\x1B$B$\"", text, false);
    decoder.Decode("$$\x1B(B", text, true);
    EXPECT_EQ(text, "あい");
    // Reset closes the run, so the "$$" fed afterwards is plain ASCII text.
    decoder.Reset();
    decoder.Decode("$$", text, true);
    EXPECT_EQ(text, "あい$$");
}

} // namespace
