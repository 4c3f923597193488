// The short overlapping copy of the in-place converters and decoders; not exported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tolva {

// Moves n (< 16) bytes from r down to w (w <= r, or apart): every byte is loaded before any is
// stored, so the two ranges may overlap.
inline void copy_small(unsigned char* w, const unsigned char* r, size_t n) noexcept {
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, r, 8);
        std::memcpy(&b, r + n - 8, 8);
        std::memcpy(w, &a, 8);
        std::memcpy(w + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, r, 4);
        std::memcpy(&b, r + n - 4, 4);
        std::memcpy(w, &a, 4);
        std::memcpy(w + n - 4, &b, 4);
    } else if (n >= 2) {
        uint16_t a, b;
        std::memcpy(&a, r, 2);
        std::memcpy(&b, r + n - 2, 2);
        std::memcpy(w, &a, 2);
        std::memcpy(w + n - 2, &b, 2);
    } else if (n == 1) {
        *w = *r;
    }
}

} // namespace tolva
