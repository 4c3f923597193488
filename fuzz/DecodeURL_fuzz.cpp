// DecodeURL and the length-based decoder under it: never longer, nothing written past the text, the
// same result both ways, and the same as the escape rules spelled out byte by byte.
#include "DecodeURL.h"
#include "EscapeDecoderCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckEscapeDecoder(data, size, DecodeURL, '%');
    return 0;
}
