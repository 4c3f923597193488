// DecodeQP and the length-based decoder under it: never longer, nothing written past the text, the
// same result both ways, and the same as the escape rules spelled out byte by byte.
#include "DecodeQP.h"
#include "EscapeReference.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = text.c_str(); // up to the first zero byte

    // The C-string form, with guard bytes after the terminator.
    std::vector<char> buffer(line.size() + 1 + 16, '\x5a');
    std::memcpy(buffer.data(), line.c_str(), line.size() + 1);
    DecodeQP(buffer.data());
    const std::string decoded = buffer.data();
    if (decoded.size() > line.size()) std::abort();
    for (size_t i = line.size() + 1; i < buffer.size(); ++i)
        if (buffer[i] != '\x5a') std::abort();
    if (decoded != reference::DecodeEscapes(line, '=')) std::abort();

    // The length form on the raw bytes, zero bytes and all, inside guards on both sides.
    std::vector<char> raw(size + 32, '\x5a');
    std::memcpy(raw.data() + 16, data, size);
    const size_t n = DecodeEscapes(raw.data() + 16, size, '=');
    if (std::string(raw.data() + 16, n) != decoded) std::abort();
    for (size_t i = 0; i < 16; ++i)
        if (raw[i] != '\x5a' || raw[16 + size + i] != '\x5a') std::abort();
    return 0;
}
