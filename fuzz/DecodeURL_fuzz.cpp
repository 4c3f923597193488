// DecodeURL and the length-based decoder under it: never longer, nothing written past the text, the
// same result both ways, and the same as the escape rules spelled out byte by byte.
#include "DecodeURL.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Digit(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Reference(const std::string& s, char esc)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] != esc) {
            out += s[i++];
            continue;
        }
        if (i + 2 >= s.size()) break;
        const int high = Digit(static_cast<unsigned char>(s[i + 1]));
        const int low = Digit(static_cast<unsigned char>(s[i + 2]));
        const int value = low < 0 ? 0 : (high < 0 ? 0 : high) * 16 + low;
        if (value == 0) break;
        out += static_cast<char>(value);
        i += 3;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = text.c_str(); // up to the first zero byte

    // The C-string form, with guard bytes after the terminator.
    std::vector<char> buffer(line.size() + 1 + 16, '\x5a');
    std::memcpy(buffer.data(), line.c_str(), line.size() + 1);
    DecodeURL(buffer.data());
    const std::string decoded = buffer.data();
    if (decoded.size() > line.size()) std::abort();
    for (size_t i = line.size() + 1; i < buffer.size(); ++i)
        if (buffer[i] != '\x5a') std::abort();
    if (decoded != Reference(line, '%')) std::abort();

    // The length form on the raw bytes, zero bytes and all, inside guards on both sides.
    std::vector<char> raw(size + 32, '\x5a');
    std::memcpy(raw.data() + 16, data, size);
    const size_t n = DecodeEscapes(raw.data() + 16, size, '%');
    if (std::string(raw.data() + 16, n) != decoded) std::abort();
    for (size_t i = 0; i < 16; ++i)
        if (raw[i] != '\x5a' || raw[16 + size + i] != '\x5a') std::abort();
    return 0;
}
