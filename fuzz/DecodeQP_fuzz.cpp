// DecodeQP and the length-based decoder under it: never longer, nothing written past the text, the
// same result both ways, and the same as the escape rules spelled out byte by byte. The whole-text
// decoder (soft line breaks and all), into a buffer of exactly the text's size and in place: the
// same as its rules spelled out byte by byte.
#include "DecodeQP.h"
#include "EscapeDecoderCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckEscapeDecoder(data, size, DecodeQP, '=');

    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string expected = reference::DecodeQuotedPrintableText(text);
    const std::unique_ptr<char[]> out(new char[size]); // ASan finds a write past it
    if (std::string(out.get(), DecodeQuotedPrintableText(text.data(), size, out.get())) != expected)
        std::abort();
    std::string inPlace = text;
    inPlace.resize(DecodeQuotedPrintableText(inPlace.data(), size, inPlace.data()));
    if (inPlace != expected) std::abort();
    return 0;
}
