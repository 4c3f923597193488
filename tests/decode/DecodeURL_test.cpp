#include "DecodeURL.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Url(std::string text) {
    DecodeURL(text.data());
    return text.c_str();
}

TEST(DecodeURL, EscapesAndTheirFailures) {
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
        {"escape cut by the end", "100%", "100"},
        {"escape cut after one digit", "100%4", "100"},
        {"no digits", "%zz", ""},
        {"bad high digit counts as 0", "%G4z", "\x04z"},
        {"joined continuation", "abc%41\r\n", "abcA\r\n"},
        {"plain '%' takes the next digits", "50%off\r\n",
         "50\x0F"
         "f\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url(c.in), c.out) << c.name;
}

} // namespace
