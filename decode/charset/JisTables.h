// The code tables behind the Japanese character sets, built once at first use from the system's
// iconv: code page 932 ("CP932", with the NEC and IBM rows) and the 0x8F plane of EUC-JP ("EUC-JP-MS":
// JIS X 0212 plus the IBM characters that it lacks). JIS X 0208 codes are read through code page
// 932, so JIS and EUC text get the NEC row 13 and the NEC-selected IBM rows 89-92 as well.
#pragma once

#include <cstdint>
#include <memory>

class CJisTables {
public:
    // The tables; throws std::runtime_error when iconv lacks one of the two converters.
    static const CJisTables& Get();

    // The code point of a code page 932 two-byte code, or 0 when it has none.
    uint16_t FromCp932(unsigned lead, unsigned trail) const noexcept {
        const int l = LeadIndex(lead);
        if (l < 0 || trail < 0x40 || trail > 0xFC) return 0;
        return m_cp932[static_cast<unsigned>(l) * kTrails + (trail - 0x40)];
    }
    // The code point of a JIS X 0208 code (row and cell bytes 0x21-0x7E), or 0.
    uint16_t FromJis0208(unsigned row, unsigned cell) const noexcept {
        return m_jis0208[(row - 0x21) * 94 + (cell - 0x21)];
    }
    // The code point of a JIS X 0212 code (as in EUC's 0x8F plane, bytes 0x21-0x7E), or 0.
    uint16_t FromJis0212(unsigned row, unsigned cell) const noexcept {
        return m_jis0212[(row - 0x21) * 94 + (cell - 0x21)];
    }
    // The code page 932 code of a BMP code point (a byte below 0x100, else lead << 8 | trail), 0
    // when it has none (U+0000 too). Where several codes decode to the code point, the one that
    // Windows writes: JIS X 0208, then NEC row 13, then IBM, then the NEC-selected IBM rows.
    uint16_t ToCp932(uint32_t cp) const noexcept { return cp < 0x10000 ? m_toCp932[cp] : 0; }
    // The JIS code of a BMP code point: a JIS X 0208 code (row << 8 | cell, below 0x8000), or a JIS
    // X 0212 code with 0x8000 added; 0 when neither has it. JIS X 0208 is preferred, in the order
    // of ToCp932.
    uint16_t ToJis(uint32_t cp) const noexcept { return cp < 0x10000 ? m_toJis[cp] : 0; }

    CJisTables(const CJisTables&) = delete;
    CJisTables& operator=(const CJisTables&) = delete;

private:
    CJisTables();
    static constexpr unsigned kTrails = 0xFD - 0x40;
    static int LeadIndex(unsigned lead) noexcept {
        if (lead >= 0x81 && lead <= 0x9F) return static_cast<int>(lead - 0x81);
        if (lead >= 0xE0 && lead <= 0xFC) return static_cast<int>(lead - 0xE0 + 31);
        return -1;
    }

    std::unique_ptr<uint16_t[]> m_cp932;   // 60 lead bytes x 189 trail bytes
    std::unique_ptr<uint16_t[]> m_jis0208; // 94 x 94
    std::unique_ptr<uint16_t[]> m_jis0212; // 94 x 94
    std::unique_ptr<uint16_t[]> m_toCp932; // 0x10000
    std::unique_ptr<uint16_t[]> m_toJis;   // 0x10000
};
