// JIS X 0208 to Shift_JIS arithmetic, shared by the converters; not exported.
#pragma once

namespace tolva {

// The Shift_JIS code of a JIS X 0208 code (row byte high, cell byte low), or 0 when either byte
// lies outside 0x21..0x7E.
constexpr unsigned JisToSjis(unsigned code) {
    const unsigned row = (code >> 8) & 0xFFu, cell = code & 0xFFu;
    if ((code >> 16) != 0 || row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return 0;
    const unsigned lead = (row - 1) / 2 + (row < 0x5F ? 0x71u : 0xB1u);
    unsigned trail;
    if (row & 1u)
        trail = cell + 0x1F + (cell >= 0x60 ? 1u : 0u);
    else
        trail = cell + 0x7E;
    return lead << 8 | trail;
}

} // namespace tolva
