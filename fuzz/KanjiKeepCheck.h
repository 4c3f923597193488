// The check of the engine's keeping mode, shared by the JIS and EUC targets: the raw bytes, zero
// bytes and all, inside guard bytes on both sides, converted in place: never longer, nothing outside
// the text touched, and the plain reference's result.
#pragma once

#include "kanji_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

template <class Reference>
void CheckKeeping(const uint8_t* data, size_t size,
                  size_t (*convert)(unsigned char*, size_t, tolva::on_invalid) noexcept,
                  Reference reference) {
    std::vector<unsigned char> buffer(size + 32, 0x5a);
    std::memcpy(buffer.data() + 16, data, size);
    const size_t n = convert(buffer.data() + 16, size, tolva::on_invalid::keep);
    if (n > size) std::abort();
    for (size_t i = 0; i < 16; ++i)
        if (buffer[i] != 0x5a || buffer[16 + size + i] != 0x5a) std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::string(reinterpret_cast<const char*>(buffer.data()) + 16, n) != reference(text)) std::abort();
}
