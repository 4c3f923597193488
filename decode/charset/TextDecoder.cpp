#include "TextDecoder.h"

#include "JisTables.h"
#include "Utf8.h"
#include "Windows1252.h"
#include "byte_classes.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// The most UTF-8 bytes that one input byte can give: "\xHH" for a byte that does not decode.
constexpr size_t kMaxOutPerByte = 4;
// How far a decoder looks ahead: UTF-16 without a mark guesses its byte order from this many bytes.
constexpr size_t kGuessBytes = 256;
// Bytes of a new chunk joined to the held ones, enough for any decision they wait for.
constexpr size_t kLookAhead = kGuessBytes + 16;
// Input bytes decoded in one go into the stack buffer.
constexpr size_t kSlice = 8192;

// Where decoded text goes, and what becomes of a byte that does not decode.
struct CSink {
    char* w;
    InvalidByteForm form;
    uint64_t offset; // of the span's first byte in the whole text
    uint64_t nInvalid = 0;
    uint64_t nFirstInvalid = kNoInvalidByte;
    std::vector<uint64_t>* pPositions;

    void Put(uint32_t cp) noexcept { w = utf8::Put(w, cp); }
    void Byte(unsigned char b) noexcept { *w++ = static_cast<char>(b); }
    void Bad(const unsigned char* p, size_t at, size_t count) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (size_t k = 0; k < count; ++k) {
            const unsigned char b = p[at + k];
            const uint64_t position = offset + at + k;
            if (nFirstInvalid == kNoInvalidByte) nFirstInvalid = position;
            ++nInvalid;
            if (pPositions) pPositions->push_back(position);
            switch (form) {
            case InvalidByteForm::Replacement:
                Put(0xFFFD);
                break;
            case InvalidByteForm::Byte:
                Byte(b);
                break;
            case InvalidByteForm::HexEscape:
                *w++ = '\\';
                *w++ = 'x';
                *w++ = kHex[b >> 4];
                *w++ = kHex[b & 0x0F];
                break;
            }
        }
    }
};

// Copies the ASCII bytes from p[i] on; returns where they end.
inline size_t CopyAscii(const unsigned char* p, size_t i, size_t n, CSink& s) noexcept {
    while (i + 8 <= n) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        if (v & 0x8080808080808080ull) break;
        std::memcpy(s.w, &v, 8);
        s.w += 8;
        i += 8;
    }
    while (i < n && p[i] < 0x80)
        s.Byte(p[i++]);
    return i;
}

constexpr uint32_t kHalfWidthKatakana = 0xFF61; // JIS X 0201 0x21 (Shift_JIS 0xA1)

inline bool IsEucByte(unsigned b) noexcept {
    return b >= 0xA1 && b <= 0xFE;
}
inline bool IsJisByte(unsigned b) noexcept {
    return b >= 0x21 && b <= 0x7E;
}

} // namespace

class CTextDecoder::CState {
public:
    enum class JisSet : unsigned char { Ascii, Kana, Jis0208, Jis0212 };

    explicit CState(const CCharset& charset) {
        if (charset.kind == CharsetKind::Iconv) {
            m_cd = iconv_open("UTF-8", charset.iconvName.c_str());
            if (m_cd == reinterpret_cast<iconv_t>(-1))
                throw std::runtime_error("iconv cannot decode " + charset.iconvName);
        }
    }
    ~CState() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;

    void Reset() {
        m_set = JisSet::Ascii;
        m_bShifted = false;
        m_bStart = true;
        m_bBigEndian = true;
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }

    JisSet m_set = JisSet::Ascii;
    bool m_bShifted = false;  // SO seen, SI not yet: half-width katakana
    bool m_bStart = true;     // nothing decoded yet: a byte-order mark may come
    bool m_bBigEndian = true; // UTF-16
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
};

namespace {

using State = CTextDecoder::CState;

size_t DecodeUtf8(const unsigned char* p, size_t n, bool bFinal, CSink& s) {
    size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            i = CopyAscii(p, i, n, s);
            continue;
        }
        const utf8::Read r = utf8::Next(p + i, n - i);
        if (r.bTruncated) {
            if (!bFinal) break;
            s.Bad(p, i, n - i);
            i = n;
        } else if (r.cp == utf8::kNotChar) {
            s.Bad(p, i, r.length);
            i += r.length;
        } else {
            s.Put(r.cp);
            i += r.length;
        }
    }
    return i;
}

size_t DecodeUtf16(const unsigned char* p, size_t n, bool bFinal, CharsetKind kind, State& st, CSink& s) {
    size_t i = 0;
    if (st.m_bStart) {
        if (n < (kind == CharsetKind::Utf16 ? kGuessBytes : 2) && !bFinal) return 0;
        st.m_bStart = false;
        st.m_bBigEndian = kind != CharsetKind::Utf16Le;
        const bool bBomBe = n >= 2 && p[0] == 0xFE && p[1] == 0xFF;
        const bool bBomLe = n >= 2 && p[0] == 0xFF && p[1] == 0xFE;
        if (kind == CharsetKind::Utf16) {
            if (bBomBe || bBomLe) {
                st.m_bBigEndian = bBomBe;
            } else {
                // No mark: the zero bytes of Latin text stand first in big-endian order.
                size_t zeroEven = 0, zeroOdd = 0;
                for (size_t k = 0; k + 1 < n && k < kGuessBytes; k += 2) {
                    zeroEven += p[k] == 0;
                    zeroOdd += p[k + 1] == 0;
                }
                st.m_bBigEndian = zeroOdd <= zeroEven;
            }
        }
        if ((st.m_bBigEndian && bBomBe) || (!st.m_bBigEndian && bBomLe)) i = 2;
    }
    const bool bBe = st.m_bBigEndian;
    const auto unit = [p, bBe](size_t k) -> uint32_t {
        return bBe ? (p[k] << 8 | p[k + 1]) : (p[k + 1] << 8 | p[k]);
    };
    while (i + 1 < n) {
        const uint32_t u = unit(i);
        if (u < 0xD800 || u >= 0xE000) {
            s.Put(u);
            i += 2;
        } else if (u < 0xDC00) {
            if (i + 3 >= n) {
                if (!bFinal) return i;
                s.Bad(p, i, 2);
                i += 2;
                continue;
            }
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                s.Put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 4;
            } else {
                s.Bad(p, i, 2);
                i += 2;
            }
        } else {
            s.Bad(p, i, 2); // a low surrogate alone
            i += 2;
        }
    }
    if (i < n && bFinal) {
        s.Bad(p, i, 1); // half a unit at the end
        ++i;
    }
    return i;
}

size_t DecodeSingleByte(const unsigned char* p, size_t n, CharsetKind kind, CSink& s) {
    size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (b < 0x80) {
            i = CopyAscii(p, i, n, s);
            continue;
        }
        if (kind == CharsetKind::Ascii)
            s.Bad(p, i, 1);
        else if (kind == CharsetKind::Windows1252 && b < 0xA0)
            s.Put(kWindows1252High[b - 0x80]);
        else
            s.Put(b);
        ++i;
    }
    return i;
}

size_t DecodeCp932(const unsigned char* p, size_t n, bool bFinal, CSink& s) {
    const CJisTables& t = CJisTables::Get();
    size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (b < 0x80) {
            i = CopyAscii(p, i, n, s);
        } else if (b >= 0xA1 && b <= 0xDF) {
            s.Put(kHalfWidthKatakana + (b - 0xA1));
            ++i;
        } else if (!tolva::is_lead(static_cast<unsigned char>(b))) {
            s.Bad(p, i++, 1);
        } else if (i + 1 >= n) {
            if (!bFinal) break;
            s.Bad(p, i++, 1);
        } else if (const uint16_t cp = t.FromCp932(b, p[i + 1])) {
            s.Put(cp);
            i += 2;
        } else {
            // An ASCII byte after a lead byte is read again on its own.
            const size_t bad = p[i + 1] < 0x80 ? 1 : 2;
            s.Bad(p, i, bad);
            i += bad;
        }
    }
    return i;
}

size_t DecodeEucJp(const unsigned char* p, size_t n, bool bFinal, CSink& s) {
    const CJisTables& t = CJisTables::Get();
    size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (b < 0x80) {
            i = CopyAscii(p, i, n, s);
            continue;
        }
        const size_t need = b == 0x8F ? 3 : b == 0x8E || IsEucByte(b) ? 2 : 1;
        if (i + need > n) {
            if (!bFinal) break;
            s.Bad(p, i++, 1);
            continue;
        }
        if (b == 0x8E && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF) {
            s.Put(kHalfWidthKatakana + (p[i + 1] - 0xA1));
            i += 2;
        } else if (b == 0x8F && IsEucByte(p[i + 1]) && IsEucByte(p[i + 2])) {
            if (const uint16_t cp = t.FromJis0212(p[i + 1] & 0x7F, p[i + 2] & 0x7F))
                s.Put(cp);
            else
                s.Bad(p, i, 3);
            i += 3;
        } else if (IsEucByte(b) && IsEucByte(p[i + 1])) {
            if (const uint16_t cp = t.FromJis0208(b & 0x7F, p[i + 1] & 0x7F))
                s.Put(cp);
            else
                s.Bad(p, i, 2);
            i += 2;
        } else {
            s.Bad(p, i++, 1);
        }
    }
    return i;
}

// ISO-2022-JP and its supersets. ESC ( J (JIS X 0201 Roman) reads as ASCII, as code page 932 reads
// 0x5C and 0x7E. Controls and spaces inside a two-byte run pass as they are and leave the run open,
// so a run that a line break cut goes on after it.
size_t DecodeIso2022Jp(const unsigned char* p, size_t n, bool bFinal, State& st, CSink& s) {
    using Set = State::JisSet;
    const CJisTables& t = CJisTables::Get();
    size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (b == 0x1B) {
            // An escape sequence: how long it is, and the set it designates (none: not one we know).
            size_t length = 0;
            bool bKnown = false, bShort = false;
            Set set = Set::Ascii;
            const auto at = [&](size_t k) -> int {
                if (i + k < n) return p[i + k];
                bShort = true;
                return -1;
            };
            const int c1 = at(1);
            const int c2 = c1 < 0 ? -1 : at(2);
            if (c1 == '(' && (c2 == 'B' || c2 == 'J' || c2 == 'H' || c2 == 'I')) {
                length = 3;
                bKnown = true;
                set = c2 == 'I' ? Set::Kana : Set::Ascii;
            } else if (c1 == '$' && (c2 == '@' || c2 == 'B')) {
                length = 3;
                bKnown = true;
                set = Set::Jis0208;
            } else if (c1 == '$' && c2 == '(') {
                const int c3 = at(3);
                // JIS X 0213's first plane (Q, O) is read through its JIS X 0208 part.
                if (c3 == 'B' || c3 == '@' || c3 == 'Q' || c3 == 'O' || c3 == 'D') {
                    length = 4;
                    bKnown = true;
                    set = c3 == 'D' ? Set::Jis0212 : Set::Jis0208;
                }
            } else if (c1 == '&' && c2 == '@') {
                length = 3; // announces the 1990 edition of JIS X 0208; nothing to do
                set = st.m_set;
                bKnown = true;
            }
            if (!bKnown && bShort && !bFinal) break;
            if (!bKnown) {
                s.Bad(p, i++, 1);
                continue;
            }
            st.m_set = set;
            i += length;
            continue;
        }
        if (b == 0x0E || b == 0x0F) {
            st.m_bShifted = b == 0x0E;
            ++i;
            continue;
        }
        if (b < 0x21 || b == 0x7F) {
            s.Byte(static_cast<unsigned char>(b));
            ++i;
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF && (st.m_set == Set::Ascii || st.m_set == Set::Kana || st.m_bShifted)) {
            s.Put(kHalfWidthKatakana + (b - 0xA1)); // eight-bit JIS
            ++i;
            continue;
        }
        if (b >= 0x80) {
            s.Bad(p, i++, 1);
            continue;
        }
        if (st.m_bShifted || st.m_set == Set::Kana) {
            if (b <= 0x5F)
                s.Put(kHalfWidthKatakana + (b - 0x21));
            else
                s.Bad(p, i, 1);
            ++i;
            continue;
        }
        if (st.m_set == Set::Ascii) {
            s.Byte(static_cast<unsigned char>(b));
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            if (!bFinal) break;
            s.Bad(p, i++, 1);
            continue;
        }
        if (!IsJisByte(p[i + 1])) {
            s.Bad(p, i++, 1); // the byte after it (a line end, an ESC) is read on its own
            continue;
        }
        if (st.m_set == Set::Jis0212) {
            if (const uint16_t cp = t.FromJis0212(b, p[i + 1]))
                s.Put(cp);
            else
                s.Bad(p, i, 2);
            i += 2;
            continue;
        }
        // A run of JIS X 0208 pairs, the bulk of Japanese text.
        while (i + 1 < n && IsJisByte(p[i]) && IsJisByte(p[i + 1])) {
            const uint16_t cp = t.FromJis0208(p[i], p[i + 1]);
            if (cp)
                s.Put(cp);
            else
                s.Bad(p, i, 2);
            i += 2;
        }
    }
    return i;
}

} // namespace

CTextDecoder::CTextDecoder(const CCharset& charset, InvalidByteForm form)
    : m_charset(charset), m_form(form), m_state(std::make_unique<CState>(charset)) {}

CTextDecoder::~CTextDecoder() = default;

void CTextDecoder::Reset() {
    m_state->Reset();
    m_held.clear();
    m_nDone = 0;
    m_nInvalid = 0;
    m_nFirstInvalid = kNoInvalidByte;
}

void CTextDecoder::Decode(std::string_view bytes, std::string& out, bool bFinal) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    if (!m_held.empty()) {
        // The held bytes with enough of the new chunk to finish what they began.
        const size_t held = m_held.size();
        const size_t take = n < kLookAhead ? n : kLookAhead;
        std::string joined = m_held;
        joined.append(bytes.data(), take);
        const uint64_t start = m_nDone - held;
        const size_t used = DecodeSpan(reinterpret_cast<const unsigned char*>(joined.data()), joined.size(),
                                       start, bFinal && take == n, out);
        if (used < held) { // still cut short: the whole chunk was too small to finish it
            m_held.assign(joined, used);
            m_nDone += n;
            return;
        }
        m_held.clear();
        p += used - held;
        n -= used - held;
        m_nDone += used - held;
    }
    const size_t used = DecodeSpan(p, n, m_nDone, bFinal, out);
    m_held.assign(reinterpret_cast<const char*>(p) + used, n - used);
    m_nDone += n;
}

size_t CTextDecoder::DecodeSpan(const unsigned char* p, size_t n, uint64_t offset, bool bFinal,
                                std::string& out) {
    if (m_charset.kind == CharsetKind::Iconv) return DecodeIconv(p, n, offset, bFinal, out);
    // Slices of the input decoded into a buffer on the stack and appended: the output string never
    // has to be sized (and cleared) for the worst case.
    char buffer[kSlice * kMaxOutPerByte + 16];
    size_t i = 0;
    for (;;) {
        const size_t m = n - i < kSlice ? n - i : kSlice;
        const bool bLast = i + m == n;
        const bool bSliceFinal = bLast && bFinal;
        CSink s{buffer, m_form, offset + i, 0, kNoInvalidByte, m_pPositions};
        const unsigned char* q = p + i;
        size_t used = 0;
        switch (m_charset.kind) {
        case CharsetKind::Utf8:
            used = DecodeUtf8(q, m, bSliceFinal, s);
            break;
        case CharsetKind::Utf16:
        case CharsetKind::Utf16Le:
        case CharsetKind::Utf16Be:
            used = DecodeUtf16(q, m, bSliceFinal, m_charset.kind, *m_state, s);
            break;
        case CharsetKind::Ascii:
        case CharsetKind::Latin1:
        case CharsetKind::Windows1252:
            used = DecodeSingleByte(q, m, m_charset.kind, s);
            break;
        case CharsetKind::Cp932:
            used = DecodeCp932(q, m, bSliceFinal, s);
            break;
        case CharsetKind::EucJp:
            used = DecodeEucJp(q, m, bSliceFinal, s);
            break;
        case CharsetKind::Iso2022Jp:
            used = DecodeIso2022Jp(q, m, bSliceFinal, *m_state, s);
            break;
        case CharsetKind::Iconv:
            break;
        }
        out.append(buffer, static_cast<size_t>(s.w - buffer));
        m_nInvalid += s.nInvalid;
        if (m_nFirstInvalid == kNoInvalidByte) m_nFirstInvalid = s.nFirstInvalid;
        i += used;
        // A slice is longer than anything a decoder waits for, so only the last one leaves bytes.
        if (bLast || used == 0) break;
    }
    return i;
}

// Any other set through iconv: a byte it refuses is invalid and decoding goes on after it.
size_t CTextDecoder::DecodeIconv(const unsigned char* p, size_t n, uint64_t offset, bool bFinal,
                                 std::string& out) {
    const iconv_t cd = m_state->m_cd;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(p));
    size_t left = n;
    size_t at = out.size();
    out.resize(at + n * 2 + 64);
    const auto roomFor = [&](size_t more) {
        if (out.size() - at < more) out.resize(out.size() + more + left * 2);
    };
    CSink s{nullptr, m_form, offset, 0, kNoInvalidByte, m_pPositions};
    while (left) {
        roomFor(64);
        char* w = out.data() + at;
        size_t room = out.size() - at;
        const size_t r = iconv(cd, &in, &left, &w, &room);
        const int err = errno;
        at = static_cast<size_t>(w - out.data());
        if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
        if (err == EINVAL && !bFinal) break; // a character cut short by the chunk
        roomFor(kMaxOutPerByte);
        s.w = out.data() + at;
        s.Bad(p, n - left, 1);
        at = static_cast<size_t>(s.w - out.data());
        ++in;
        --left;
    }
    if (bFinal) { // back to the initial shift state
        roomFor(64);
        char* w = out.data() + at;
        size_t room = out.size() - at;
        iconv(cd, nullptr, nullptr, &w, &room);
        at = static_cast<size_t>(w - out.data());
    }
    out.resize(at);
    m_nInvalid += s.nInvalid;
    if (m_nFirstInvalid == kNoInvalidByte) m_nFirstInvalid = s.nFirstInvalid;
    return n - left;
}

CDecodedText DecodeText(const CCharset& charset, std::string_view bytes, InvalidByteForm form) {
    CDecodedText result;
    CTextDecoder decoder(charset, form);
    result.text.reserve(bytes.size() + bytes.size() / 2);
    decoder.Decode(bytes, result.text, true);
    result.nInvalid = decoder.InvalidCount();
    result.nFirstInvalid = decoder.FirstInvalid();
    return result;
}
