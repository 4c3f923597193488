#include "BadInput.h"
#include "DecodeQP.h"
#include "DecodeURL.h"
#include "EscapeReference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string Qp(std::string text) {
    DecodeQP(text.data());
    return text.c_str();
}

std::string Url(std::string text) {
    DecodeURL(text.data());
    return text.c_str();
}

struct Case {
    const char* name;
    std::string in;
    std::string out;
};

TEST(DecodeQP, EscapesAndWhatIsNoEscape) {
    const Case cases[] = {
        {"upper-case digits", "=41=42=43", "ABC"},
        {"lower-case digits", "=3d", "="},
        {"upper-case equals", "=3D", "="},
        {"UTF-8 bytes", "=E3=81=82", "\xE3\x81\x82"},
        {"Shift_JIS bytes", "=82=A0", "\x82\xA0"},
        // An "=" that starts no valid escape stays, and decoding goes on after it.
        {"bad low digit", "x=4Gy", "x=4Gy"},
        {"bad high digit", "=G4z", "=G4z"},
        {"value 0 stays as it is", "=00tail", "=00tail"},
        {"escape cut by the end", "abc=", "abc="},
        {"escape cut after one digit", "abc=4", "abc=4"},
        {"plain '='", "a=b c", "a=b c"},
        {"'=' before a valid escape", "==41", "=A"},
        {"digit then a valid escape", "=4=41", "=4A"},
        {"empty", "", ""},
        {"no escape", "plain text, _ and\ttabs \r\n", "plain text, _ and\ttabs \r\n"},
        {"'=' before a bare LF", "ab=\n", "ab=\n"},
        {"'=' and a space before the line end", "ab= \r\n", "ab= \r\n"},
        {"line end kept", "=1B$B$$=1B(B\r\n", "\x1b$B$$\x1b(B\r\n"},
        {"long runs between escapes", std::string(40, 'a') + "=41" + std::string(33, 'b') + "=42\r\n",
         std::string(40, 'a') + "A" + std::string(33, 'b') + "B\r\n"},
        {"bad escape in a long line", std::string(37, 'c') + "=4x" + std::string(20, 'd'),
         std::string(37, 'c') + "=4x" + std::string(20, 'd')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Qp(c.in), c.out) << c.name;
}

// Every wrong follower of "=" and "%", in every place of a line, decodes as the plain reference
// does: bytes in no valid escape stay, the line end with them.
TEST(DecodeEscapes, BadEscapesStayInEveryPlace) {
    for (const char esc : {'=', '%'}) {
        for (const badinput::Row& row : badinput::EscapeLines(esc)) {
            std::string text = row.text;
            text.resize(DecodeEscapes(text.data(), text.size(), esc));
            EXPECT_EQ(text, reference::DecodeEscapes(row.text, esc)) << esc << " " << row.name;
            const std::string line = row.text.c_str(); // the C-string form ends at a zero byte
            EXPECT_EQ((esc == '=' ? Qp : Url)(line), reference::DecodeEscapes(line, esc))
                << esc << " " << row.name;
        }
    }
}

// Random lines rich in escapes, digits and line ends, of every length across the wide loop's
// sixteen-byte steps; the bytes around the text must stay as they were.
TEST(DecodeEscapes, MatchesPlainDecoderAndStaysInsideTheText) {
    const std::string alphabet = "==%%0123456789aAfFgG \r\n\x1b$B\x80\xff";
    std::mt19937 rng(20240601);
    for (int trial = 0; trial < 20000; ++trial) {
        const char esc = trial % 2 ? '=' : '%';
        std::string text(rng() % 70, '\0');
        for (char& c : text)
            c = alphabet[rng() % alphabet.size()];
        if (trial % 50 == 0 && !text.empty()) text[rng() % text.size()] = '\0';
        std::vector<char> buffer(text.size() + 32, '\x5a');
        std::copy(text.begin(), text.end(), buffer.begin() + 16);
        const size_t n = DecodeEscapes(buffer.data() + 16, text.size(), esc);
        ASSERT_EQ(std::string(buffer.data() + 16, n), reference::DecodeEscapes(text, esc))
            << "trial " << trial << " escape " << esc << " text " << ::testing::PrintToString(text);
        for (size_t i = 0; i < 16; ++i)
            ASSERT_EQ(buffer[i], '\x5a');
        for (size_t i = 16 + text.size(); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '\x5a');
    }
}

} // namespace
