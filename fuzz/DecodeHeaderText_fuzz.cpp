// A header value always decodes to one line: no line break or other control character comes out;
// a value with no encoded word, no eight-bit byte and no ESC comes out as it went in.
#include "HeaderBlock.h"
#include "HeaderText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    const std::string unfolded = Unfold(value);
    const std::string text = DecodeHeaderText(unfolded);
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    bool bPlain = unfolded.find("=?") == std::string::npos;
    for (char c : unfolded)
        bPlain = bPlain && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    if (bPlain && text != unfolded) std::abort();
    return 0;
}
