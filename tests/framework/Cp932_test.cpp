/*
 * Checks the CP932 converters against fixed tables of cases in both directions, in UTF-8 and
 * UTF-16, against the chunked decoder's handling of a lead byte at the end of a chunk, and against
 * iconv on random bytes. Decoding writes one kFffd for each byte that cannot be decoded. Encoding
 * writes '?' for characters without a code and for malformed UTF-8, with the count of '?' for each
 * bad sequence fixed by the cases. The round-trip test walks every two-byte code and sends each
 * one that decodes back through the encoder.
 */
#include "Cp932.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <random>
#include <string>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Cp932ToUtf8, DecodesCharactersAndReplacesWhatDoesNotDecode) {
    // Each case carries its name so a failing EXPECT_EQ says which one; a trail that completes
    // nothing is not swallowed, so "\x82\x41" gives one replacement and then 'A'.
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"ASCII with CR LF", "a\\b~c\r\n", "a\\b~c\r\n"},
        {"hiragana", "\x82\xA0", "あ"},
        {"kanji", "\x88\x9F", "亜"},
        {"half-width katakana", "\xB1", "ｱ"},
        {"NEC row 13", "\x87\x40", "①"},
        {"IBM extension", "\xFA\x40", "ⅰ"},
        {"full-width reverse solidus and tilde", "\x81\x5F\x81\x60", "＼～"},
        {"byte that starts nothing",
         "a\x80"
         "b",
         "a" + kFffd + "b"},
        {"0xA0 and 0xFD..0xFF", "\xA0\xFD\xFE\xFF", kFffd + kFffd + kFffd + kFffd},
        {"lead byte at the end", "x\x82", "x" + kFffd},
        {"lead byte with a trail that completes nothing: only the lead is replaced", "\x82\x41", kFffd + "A"},
        {"lead byte before CR LF", "\x82\r\n", kFffd + "\r\n"},
        {"zero byte", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"a long ASCII run then kanji", std::string(40, 'z') + "\x82\xA0", std::string(40, 'z') + "あ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932ToUtf8(c.in), c.out) << c.name;
}

TEST(Cp932FromUtf8, EncodesAndSubstitutes) {
    // A character cut short costs one '?' in all, while overlong, surrogate and out-of-range forms
    // cost one '?' per byte, as the expected outputs show.
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"ASCII with CR LF", "a\\b~\r\n", "a\\b~\r\n"},
        {"hiragana and kanji", "あ亜", "\x82\xA0\x88\x9F"},
        {"half-width katakana", "ｱ", "\xB1"},
        {"yen sign maps onto 0x5C", "¥", "\\"},
        {"wave dash", "〜", "\x81\x60"},
        {"no code: e acute, euro, emoji", "é€😀", "???"},
        {"cut character: one '?' for it, then the next",
         "\xE3\x81"
         "A",
         "?A"},
        {"stray continuation byte",
         "\x80"
         "a",
         "?a"},
        {"overlong form", "\xC0\xAF", "??"},
        {"surrogate in UTF-8", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"cut at the end", "a\xE3", "a?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932FromUtf8(c.in), c.out) << c.name;
}

TEST(Cp932Utf16, BothWays) {
    EXPECT_EQ(Cp932ToUtf16("a\x82\xA0\x80\r\n"), u"aあ\uFFFD\r\n");
    EXPECT_EQ(Cp932FromUtf16(u"aあ\r\n"), "a\x82\xA0\r\n");
    EXPECT_EQ(Cp932FromUtf16(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x?y"); // lone surrogate
    EXPECT_EQ(Cp932FromUtf16(u"😀"), "?");                                             // a pair, no code
}

TEST(Cp932ToUtf8, ChunksLeaveATrailingLeadByteForTheNextOne) {
    const std::string text = "ab\x82";
    // The raw-pointer overload writes into a caller's buffer, so the buffer is sized by
    // Cp932Utf8Bound from the input length before the call.
    std::string out(Cp932Utf8Bound(text.size()), '\0');
    size_t consumed = 0;
    // With the last flag false the decoder stops before a lead byte that ends its input and
    // reports consumed as 2, so a caller can carry that byte into the next chunk.
    const size_t n = Cp932ToUtf8(text, out.data(), false, consumed);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(out.substr(0, n), "ab");
    // With the flag true the lone lead is given up: output length is 2 + 3 = 5 and consumed
    // reaches all 3 bytes.
    EXPECT_EQ(Cp932ToUtf8(text, out.data(), true, consumed), 2 + kFffd.size());
    EXPECT_EQ(consumed, 3u);
}

// Every character that decodes encodes back to a code that decodes to the same character (CP932
// has duplicate codes, so the bytes may differ).
TEST(Cp932, EveryDecodableCodeRoundTrips) {
    int decodable = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        // Lead bytes 0x81..0xFC and trail bytes 0x40..0xFC cover every two-byte code; any that
        // yields a replacement is skipped.
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = Cp932ToUtf8(code);
            if (utf8.find(kFffd) != std::string::npos) continue;
            ++decodable;
            // The comparison is on decoded text, not bytes, because a duplicate code may encode
            // back to a different byte pair.
            ASSERT_EQ(Cp932ToUtf8(Cp932FromUtf8(utf8)), utf8) << std::hex << lead << trail;
        }
    }
    // The two-byte codes of JIS X 0208 with the NEC and IBM extensions, and the user-defined area.
    EXPECT_GT(decodable, 9000);
}

// iconv driven byte by byte with the same substitution, as a reference written apart from the tables.
std::string IconvDecode(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        char buf[8];
        bool done = false;
        // Tries one byte, then two: EINVAL means the bytes so far are an incomplete character, so
        // the loop widens; any other error stops and falls through to the replacement.
        for (size_t len = 1; len <= 2 && i + len <= in.size() && !done; ++len) {
            // Resets the conversion state so nothing from a failed attempt carries into the next
            // one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char* src = const_cast<char*>(in.data() + i);
            size_t left = len, room = sizeof buf;
            char* dst = buf;
            const size_t r = iconv(cd, &src, &left, &dst, &room);
            if (r != static_cast<size_t>(-1) && left == 0) {
                out.append(buf, static_cast<size_t>(dst - buf));
                i += len;
                done = true;
            } else if (errno != EINVAL) {
                break;
            }
        }
        // Neither length converted, so only the first byte is replaced and the next byte is tried
        // again as a start.
        if (!done) {
            out += kFffd;
            ++i;
        }
    }
    iconv_close(cd);
    return out;
}

TEST(Cp932ToUtf8, RandomBytesDecodeAsIconvDoes) {
    // A fixed seed makes the failing trial number reproducible.
    std::mt19937 rng(932);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string bytes(rng() % 48, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng() % 3 ? 0x80 + rng() % 0x80 : rng() % 0x80);
        ASSERT_EQ(Cp932ToUtf8(bytes), IconvDecode(bytes)) << "trial " << trial;
    }
}

} // namespace
