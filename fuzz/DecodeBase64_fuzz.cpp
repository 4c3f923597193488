// The forgiving Base64 decoder against a plain reference: digits gathered, padding ends a quantum,
// blanks and line ends skipped, anything else skipped and counted; never more than the bound.
#include "Base64.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Reference(const std::string& in, size_t& skipped) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    skipped = 0;
    const auto flush = [&] {
        // A partial quantum is shifted up to a full 24 bits before its bytes are taken: with three
        // digits (18 bits) it shifts by 6 and gives two bytes; with two (12 bits) it shifts by 12
        // and gives one; a lone digit gives nothing.
        if (count >= 2) out += static_cast<char>((bits << (6 * (4 - count))) >> 16);
        if (count >= 3) out += static_cast<char>((bits << (6 * (4 - count))) >> 8);
        bits = 0;
        count = 0;
    };
    for (char c : in) {
        // strchr would match a zero byte against the table's terminator, so a zero byte is kept
        // out here and counted as skipped.
        const char* d = c ? std::strchr(digits, c) : nullptr;
        if (d) {
            bits = bits << 6 | static_cast<uint32_t>(d - digits);
            if (++count == 4) {
                out += static_cast<char>(bits >> 16);
                out += static_cast<char>(bits >> 8);
                out += static_cast<char>(bits);
                bits = 0;
                count = 0;
            }
        } else if (c == '=') {
            // Padding ends the quantum at once; any digits after it start a new one.
            flush();
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            ++skipped;
        }
    }
    // A trailing quantum without padding is flushed just as padding would flush it.
    flush();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    size_t expectedSkipped = 0;
    const std::string expected = Reference(in, expectedSkipped);
    std::string out;
    const size_t skipped = DecodeBase64(in, out);
    if (out != expected || skipped != expectedSkipped || out.size() > Base64DecodedBound(size)) std::abort();
    return 0;
}
