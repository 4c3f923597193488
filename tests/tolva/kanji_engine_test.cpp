// The conversion engine in the mode that keeps what it cannot convert (the exports' mode is tested
// through jis2sjis and euc2sjis).
#include "ConversionTable.h"
#include "KanjiReference.h"
#include "kanji_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;
using tolva::on_invalid;

// Converts a copy of in with "guard" appended but passes only in's length, then cuts the buffer to
// the returned length. Using the returned length rather than a terminator keeps zero bytes inside
// the text, and a length running past the input would pull guard bytes into the result.
std::string Keep(size_t (*convert)(unsigned char*, size_t, on_invalid) noexcept, const std::string& in) {
    std::string text = in + "guard";
    text.resize(convert(reinterpret_cast<unsigned char*>(text.data()), in.size(), on_invalid::keep));
    return text;
}

// These adapters give each converter the one-argument form that ExpectConversions takes.
std::string Jis(const std::string& in) {
    return Keep(tolva::jis_to_sjis, in);
}

std::string Euc(const std::string& in) {
    return Keep(tolva::euc_to_sjis, in);
}

// In keep mode, bytes that cannot be converted stay in the output and scanning goes on. Compare
// the line-end and odd-byte cases, which the string export cuts off.
TEST(jis_to_sjis, KeepsWhatItCannotConvert) {
    const ConversionCase cases[] = {
        {"one kanji", "\x1b$B\x24\x22\x1b(B", "\x82\xA0"},
        {"run open at the line end keeps it", "\x1b$B\x24\x22\r\n", "\x82\xA0\r\n"},
        {"odd byte left over stays", "\x1b$B\x24\x22\x24", "\x82\xA0\x24"},
        {"odd byte before the line end", "\x1b$B\x24\x22\x24\r\n", "\x82\xA0\x24\r\n"},
        {"kanji-in then kanji-out: an empty run", "\x1b$B\x1b(Babc", "abc"},
        {"kanji-in twice opens a new run", "\x1b$B\x24\x22\x1b$B\x24\x24\x1b(Bz", "\x82\xA0\x82\xA2z"},
        {"a space ends the run", "\x1b$B\x24\x22 \x24\x24", "\x82\xA0 \x24\x24"},
        {"a high byte ends the run", "\x1b$B\x82\xA0\x24\x22", "\x82\xA0\x24\x22"},
        {"DEL in a pair", "\x1b$B\x24\x7f\x24\x22", "\x24\x7f\x24\x22"},
        {"a zero byte is a plain byte", "\x1b$B\x24\x22\0\x24\x22"s, "\x82\xA0\0\x24\x22"s},
        {"cut kanji-out stays", "\x1b$B\x24\x22\x1b(", "\x82\xA0\x1b("},
        {"kanji-out in single-byte mode passes", "\x1b(Babc", "\x1b(Babc"},
        {"cut kanji-in passes", "ab\x1b$", "ab\x1b$"},
        {"kanji-in at the very end", "ab\x1b$B", "ab"},
    };
    ExpectConversions(cases, Jis);
    // The same table checks reference::JisKeeping, which ties the random test's reference to these
    // hand-picked results. The suffix labels its failures.
    ExpectConversions(cases, reference::JisKeeping, " (reference)");
}

// After a bad unit, scanning resumes at the next byte. For example, 0x93 followed by 0xA4 0xA2
// keeps 0x93 and converts the pair.
TEST(euc_to_sjis, KeepsWhatItCannotConvert) {
    const ConversionCase cases[] = {
        {"kanji", "\xA4\xA2\xB0\xA1", "\x82\xA0\x88\x9F"},
        {"half-width katakana", "\x8E\xB1", "\xB1"},
        {"lead and ASCII: the lead stays, the ASCII too",
         "a\xA4\x41"
         "b",
         "a\xA4\x41"
         "b"},
        {"lone lead at the end stays", "a\xA4", "a\xA4"},
        {"lone lead before the line end", "\xA4\xA2\xA4\r\n", "\x82\xA0\xA4\r\n"},
        {"Shift_JIS kanji with a 0x90-0x9F lead passes", "\x93\xFA\x96\x7B", "\x93\xFA\x96\x7B"},
        {"after a bad lead the next unit is looked at afresh", "\x93\xA4\xA2", "\x93\x82\xA0"},
        {"single shift and a non-katakana", "\x8E\xE0\xA2", "\x8E\xE0\xA0"},
        {"JIS X 0212 stays", "\x8F\xB0\xA1z", "\x8F\xB0\xA1z"},
        {"0x8F cut by the end", "\x8F\xB0", "\x8F\xB0"},
        {"a zero byte is a plain byte", "\xA4\0\xA4\xA2"s, "\xA4\0\x82\xA0"s},
    };
    ExpectConversions(cases, Euc);
    ExpectConversions(cases, reference::EucKeeping, " (reference)");
}

// Random text of escapes, pairs and bytes that end runs, long valid stretches among them so that
// runs cross the sixteen-byte steps: both modes give the plain converters' results, and nothing
// past the text is touched.
TEST(KanjiEngine, MatchesPlainConvertersInBothModes) {
    // The zero-byte piece needs the s literal, because a plain "\0" would build an empty
    // std::string.
    const std::string pieces[] = {"\x1b$B", "\x1b$@", "\x1b(B", "\x1b(J", "\x1b",     "$",        "(",
                                  "B",      "\r\n",   "a",      "\x7f",   "\x24\x22", "\x30\x21", " ",
                                  "\x82",   "\x8e",   "\x8f",   "\xa0",   "\xa4\xa2", "\xff",     "\0"s};
    std::mt19937 rng(12);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text;
        // Each trial adds 0 to 39 pieces, counting down.
        for (size_t i = rng() % 40; i-- > 0;) {
            // Odd trials add stretches in 0x21-0x7E and even trials stretches in 0xA1-0xFE, so
            // each converter meets long valid runs of its own kind.
            if (rng() % 8 == 0)
                for (auto k = rng() % 24; k > 0; --k)
                    text += static_cast<char>(trial % 2 ? 0x21 + rng() % 0x5E : 0xA1 + rng() % 0x5E);
            else
                text += pieces[rng() % std::size(pieces)];
        }
        ASSERT_EQ(Jis(text), reference::JisKeeping(text)) << "trial " << trial;
        ASSERT_EQ(Euc(text), reference::EucKeeping(text)) << "trial " << trial;
        // The exports' mode on the text up to its first zero byte.
        const std::string cut = text.c_str();
        // Stop mode must give the same results as the plain references that the jis2sjis and
        // euc2sjis tests use.
        for (const bool bJis : {true, false}) {
            std::string buffer = cut + "guard";
            auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
            // Only the first n bytes are compared, because stop mode's output ends there.
            const size_t n =
                (bJis ? tolva::jis_to_sjis : tolva::euc_to_sjis)(bytes, cut.size(), on_invalid::stop);
            ASSERT_EQ(buffer.substr(0, n), bJis ? reference::jis2sjis(cut) : reference::euc2sjis(cut))
                << trial;
            // The guard must be intact, since the converter was given cut.size() and may not write
            // beyond it.
            ASSERT_EQ(buffer.substr(cut.size()), "guard");
        }
    }
}

} // namespace
