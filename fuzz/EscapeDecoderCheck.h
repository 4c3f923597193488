// The check shared by the escape decoders: the C-string form against the plain reference (see
// InPlaceCheck.h), then the length form under it on the raw bytes, zero bytes and all, inside guard
// bytes on both sides, against the reference too (a zero byte is a byte like any other there).
#pragma once

#include "DecodeEscapes.h"
#include "EscapeReference.h"
#include "InPlaceCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline void CheckEscapeDecoder(const uint8_t* data, size_t size, void (*decode)(char* line) noexcept,
                               char esc) {
    CheckInPlace(data, size, decode,
                 [esc](const std::string& line) { return reference::DecodeEscapes(line, esc); });

    std::vector<char> raw(size + 32, '\x5a');
    std::memcpy(raw.data() + 16, data, size);
    const size_t n = DecodeEscapes(raw.data() + 16, size, esc);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::string(raw.data() + 16, n) != reference::DecodeEscapes(text, esc)) std::abort();
    for (size_t i = 0; i < 16; ++i)
        if (raw[i] != '\x5a' || raw[16 + size + i] != '\x5a') std::abort();
}
