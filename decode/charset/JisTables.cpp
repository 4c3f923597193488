/*
 * Builds, once per process, the code page 932 and JIS tables by asking iconv for each code one
 * character at a time. First it fills the CP932 table for every lead and trail byte. The JIS X
 * 0208 table is then read through that table by way of each code's Shift_JIS form, and JIS X 0212
 * is read as three-byte EUC-JP-MS. Last come the encoding tables from Unicode, filled in an order
 * of preference in which the first code found for a character wins. This order matters, because
 * each later step reads the tables that the steps before it filled.
 */
#include "JisTables.h"

#include "JisToSjis.h"

#include <iconv.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {

// One character through iconv, or 0 when the bytes are not exactly one BMP character.
class CSingleDecoder {
public:
    // Throws when iconv has no converter for the set, so building the tables fails as a whole
    // rather than leaving a table empty.
    explicit CSingleDecoder(const char* from) : m_cd(iconv_open("UTF-32LE", from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv has no ") + from + " converter");
    }
    ~CSingleDecoder() { iconv_close(m_cd); }
    CSingleDecoder(const CSingleDecoder&) = delete;
    CSingleDecoder& operator=(const CSingleDecoder&) = delete;

    // Resets the converter's shift state first, so that no state carries over between codes. A
    // result counts only when all input is used and exactly four bytes of UTF-32LE come out. A
    // failure, more than one character, U+0000 or a code above the BMP all give 0, which the
    // tables read as unassigned.
    uint16_t Decode(const unsigned char* bytes, size_t length) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char in[4];
        std::memcpy(in, bytes, length);
        char out[16];
        char* src = in;
        char* dst = out;
        size_t inLeft = length, outLeft = sizeof out;
        if (iconv(m_cd, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return 0;
        if (dst - out != 4) return 0;
        uint32_t cp;
        std::memcpy(&cp, out, 4);
        return cp > 0 && cp < 0x10000 ? static_cast<uint16_t>(cp) : 0;
    }

private:
    iconv_t m_cd;
};

// Code page 932's lead bytes in the order in which their codes are preferred for encoding.
constexpr unsigned kLeadPasses[][2] = {
    {0x81, 0x86}, {0x88, 0x9F}, {0xE0, 0xEC}, {0xEF, 0xF9}, // JIS X 0208 and the user-defined rows
    {0x87, 0x87},                                           // NEC row 13
    {0xFA, 0xFC},                                           // IBM
    {0xED, 0xEE},                                           // NEC-selected IBM
};

} // namespace

// std::call_once lets the first caller build the tables while others wait, after which all callers
// share them. If the build throws, the flag stays unset and a later call tries again.
const CJisTables& CJisTables::Get() {
    static std::once_flag once;
    static std::unique_ptr<CJisTables> tables;
    std::call_once(once, [] { tables.reset(new CJisTables); });
    return *tables;
}

// The trailing () zero-fills every array, so any entry that no loop sets reads as 0, which means
// no character.
CJisTables::CJisTables()
    : m_cp932(new uint16_t[60 * kTrails]()), m_jis0208(new uint16_t[94 * 94]()),
      m_jis0212(new uint16_t[94 * 94]()), m_toCp932(new uint16_t[0x10000]()),
      m_toJis(new uint16_t[0x10000]()) {
    CSingleDecoder cp932("CP932");
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        // Leads that LeadIndex rejects have no row in m_cp932.
        if (LeadIndex(lead) < 0) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const unsigned char code[2] = {static_cast<unsigned char>(lead),
                                           static_cast<unsigned char>(trail)};
            // The column is the trail byte less 0x40; for example, trail 0xA0 goes to column 0x60.
            m_cp932[static_cast<unsigned>(LeadIndex(lead)) * kTrails + (trail - 0x40)] =
                cp932.Decode(code, 2);
        }
    }
    for (unsigned row = 0x21; row <= 0x7E; ++row)
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            // A JIS X 0208 code takes the character of its Shift_JIS form in CP932. FromCp932 is
            // called only after the table above is full.
            const unsigned sjis = tolva::JisToSjis(row << 8 | cell);
            m_jis0208[(row - 0x21) * 94 + (cell - 0x21)] = FromCp932(sjis >> 8, sjis & 0xFF);
        }
    CSingleDecoder euc("EUC-JP-MS");
    for (unsigned row = 0x21; row <= 0x7E; ++row)
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            // For example, row 0x22 cell 0x2F becomes the bytes 8F A2 AF.
            const unsigned char code[3] = {0x8F, static_cast<unsigned char>(row | 0x80),
                                           static_cast<unsigned char>(cell | 0x80)};
            m_jis0212[(row - 0x21) * 94 + (cell - 0x21)] = euc.Decode(code, 3);
        }

    // Encoding: single bytes first, then the two-byte codes in order of preference.
    for (unsigned b = 1; b < 0x80; ++b)
        m_toCp932[b] = static_cast<uint16_t>(b);
    // For example, U+FF71 encodes as the single byte 0xB1.
    for (unsigned b = 0xA1; b <= 0xDF; ++b)
        m_toCp932[0xFF61 + (b - 0xA1)] = static_cast<uint16_t>(b);
    for (const auto& pass : kLeadPasses)
        for (unsigned lead = pass[0]; lead <= pass[1]; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const uint16_t cp = FromCp932(lead, trail);
                // An existing entry is never replaced, so single bytes beat two-byte codes. The
                // order of kLeadPasses picks the code: NEC row 13 wins over IBM, and IBM wins over
                // NEC-selected IBM.
                if (cp != 0 && m_toCp932[cp] == 0) m_toCp932[cp] = static_cast<uint16_t>(lead << 8 | trail);
            }
    for (const auto& pass : kLeadPasses)
        for (unsigned row = 0x21; row <= 0x7E; ++row)
            for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
                // The lead byte of the code's Shift_JIS form picks its pass, so m_toJis follows
                // the same preference as m_toCp932.
                const unsigned lead = tolva::JisToSjis(row << 8 | cell) >> 8;
                if (lead < pass[0] || lead > pass[1]) continue;
                const uint16_t cp = FromJis0208(row, cell);
                if (cp != 0 && m_toJis[cp] == 0) m_toJis[cp] = static_cast<uint16_t>(row << 8 | cell);
            }
    for (unsigned row = 0x21; row <= 0x7E; ++row)
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            const uint16_t cp = FromJis0212(row, cell);
            // A JIS X 0212 code is stored only for characters with no JIS X 0208 code, with 0x8000
            // set to tell the sets apart; for example, row 0x22 cell 0x2F is stored as 0xA22F.
            if (cp != 0 && m_toJis[cp] == 0) m_toJis[cp] = static_cast<uint16_t>(0x8000 | row << 8 | cell);
        }
}
