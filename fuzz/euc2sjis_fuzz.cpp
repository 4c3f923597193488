// euc2sjis never makes the string longer, never writes past its terminator, returns its argument,
// and gives what the unit rules give when spelled out unit by unit.
#include "JisToSjis.h"
#include "tolva.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Reference(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x8E || c == 0x8F || c == 0xA0 || c == 0xFF) {
            out += s[i++];
            continue;
        }
        if (i + 1 >= s.size()) break;
        const auto d = static_cast<unsigned char>(s[i + 1]);
        if (c == 0x8E) {
            if (d < 0xA1 || d > 0xDF) break;
            out += static_cast<char>(d);
        } else {
            if (c < 0xA1 || d < 0xA1 || d > 0xFE) break;
            const unsigned sjis = tolva::JisToSjis((c - 0x80u) << 8 | (d - 0x80u));
            out += static_cast<char>(sjis >> 8);
            out += static_cast<char>(sjis & 0xFF);
        }
        i += 2;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = std::string(reinterpret_cast<const char*>(data), size).c_str();
    std::vector<char> buffer(text.size() + 1 + 16, '\x5a');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    if (euc2sjis(buffer.data()) != buffer.data()) std::abort();
    const size_t n = std::strlen(buffer.data());
    if (n > text.size()) std::abort();
    for (size_t i = text.size() + 1; i < buffer.size(); ++i)
        if (buffer[i] != '\x5a') std::abort();
    if (std::string(buffer.data(), n) != Reference(text)) std::abort();
    return 0;
}
