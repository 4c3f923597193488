/*
 * Checks that DecodeURL decodes percent escapes in place. It leaves '+', '=' and any '%' without
 * two hex digits after it as written, and keeps %00 as three characters.
 */
#include "DecodeURL.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Decodes a copy in place and cuts the result at the first zero byte, since DecodeURL is given
// only the buffer's start and decoding shortens the text.
std::string Url(std::string text) {
    DecodeURL(text.data());
    return text.c_str();
}

TEST(DecodeURL, EscapesAndWhatIsNoEscape) {
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"two escapes", "%41%42", "AB"},
        {"lower-case digits", "%3d", "="},
        {"upper-case digits", "%3D", "="},
        {"UTF-8 bytes", "%E3%81%82", "\xE3\x81\x82"},
        {"Shift_JIS bytes", "%8a%bf", "\x8A\xBF"},
        {"'+' stays", "a+b", "a+b"},
        {"'=' is plain text", "=41", "=41"},
        // A "%" that starts no valid escape stays, and decoding goes on after it.
        {"escape cut by the end", "100%", "100%"},
        {"escape cut after one digit", "100%4", "100%4"},
        {"no digits", "%zz", "%zz"},
        {"bad high digit", "%G4z", "%G4z"},
        {"value 0 stays as it is", "%00", "%00"},
        {"'%' before a valid escape", "%%41", "%A"},
        {"joined continuation", "abc%41\r\n", "abcA\r\n"},
        {"plain '%' before text", "50%off\r\n", "50%off\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url(c.in), c.out) << c.name;
}

} // namespace
