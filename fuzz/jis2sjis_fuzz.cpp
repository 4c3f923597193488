// jis2sjis never makes the string longer, never writes past its terminator, returns its argument,
// and gives what the escape and pair rules give when spelled out pair by pair.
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
    const size_t n = s.size();
    auto at = [&](size_t k) { return k < n ? static_cast<unsigned char>(s[k]) : 0u; };
    size_t i = 0;
    while (i < n) {
        if (at(i) == 0x1B && at(i + 1) == '$' && (at(i + 2) == '@' || at(i + 2) == 'B')) {
            i += 3;
            for (;;) {
                if (at(i) == 0 || at(i + 1) == 0) return out;
                const unsigned sjis = tolva::JisToSjis(at(i) << 8 | at(i + 1));
                if (!sjis) return out;
                out += static_cast<char>(sjis >> 8);
                out += static_cast<char>(sjis & 0xFF);
                i += 2;
                if (at(i) == 0x1B && at(i + 1) == '(' && (at(i + 2) == 'J' || at(i + 2) == 'B')) {
                    i += 3;
                    break;
                }
            }
            continue;
        }
        out += s[i++];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = std::string(reinterpret_cast<const char*>(data), size).c_str();
    // Exactly the string and its terminator, then guard bytes.
    std::vector<char> buffer(text.size() + 1 + 16, '\x5a');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    if (jis2sjis(buffer.data()) != buffer.data()) std::abort();
    const size_t n = std::strlen(buffer.data());
    if (n > text.size()) std::abort();
    for (size_t i = text.size() + 1; i < buffer.size(); ++i)
        if (buffer[i] != '\x5a') std::abort();
    if (std::string(buffer.data(), n) != Reference(text)) std::abort();
    return 0;
}
