#include "RestoreLostEsc.h"

#include "JisTables.h"

namespace {

bool IsAssignedSupplementCode(unsigned code) noexcept {
    const unsigned row = code >> 8, cell = code & 0xFF;
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return false;
    return CJisTables::Get().FromJis0212(row, cell) != 0;
}

std::string_view MarkerOf(EscRepair repair) {
    switch (repair) {
    case EscRepair::QuestionMark:
        return "?";
    case EscRepair::Caret:
        return "^[";
    default:
        return "";
    }
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool IsShiftOut(std::string_view rest) {
    return rest.starts_with("(B") || rest.starts_with("(J");
}

// The length of the kanji-in that rest starts with ("$B", "$@", "$(D"), or 0.
size_t KanjiInLength(std::string_view rest) {
    if (rest.starts_with("$B") || rest.starts_with("$@")) return 2;
    if (rest.starts_with("$(D")) return 3;
    return 0;
}

} // namespace

bool IsAssignedJisCode(unsigned code) noexcept {
    const unsigned row = code >> 8, cell = code & 0xFF;
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return false;
    return CJisTables::Get().FromJis0208(row, cell) != 0;
}

size_t RestoreLostEsc(std::string_view bytes, EscRepair repair, std::string& out) {
    const std::string_view marker = MarkerOf(repair);
    const size_t m = marker.size();
    size_t restored = 0;
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        // A kanji-in (or katakana-in) after the marker, not after a real ESC.
        const size_t at = i + m;
        const bool bMarker = bytes.substr(i, m) == marker;
        const std::string_view rest = bytes.substr(at < n ? at : n);
        const size_t kanjiIn = KanjiInLength(rest);
        const bool bKanji = kanjiIn > 0;
        const bool bKana = rest.starts_with("(I");
        if (!bMarker || !(bKanji || bKana) || (m == 0 && i > 0 && bytes[i - 1] == '\x1b')) {
            out.push_back(bytes[i++]);
            continue;
        }
        // Read the run; a kanji-in inside it switches between JIS X 0208 and JIS X 0212.
        size_t p = at + (bKanji ? kanjiIn : 2);
        bool bSupplement = kanjiIn == 3;
        std::string run(bytes.substr(at, p - at));
        size_t units = 0;
        bool bValid = true;
        bool bClosed = false;
        while (p < n) {
            if (bytes.substr(p, m) == marker && IsShiftOut(bytes.substr(p + m))) {
                bClosed = true;
                break;
            }
            // A kanji-in inside a run switches between JIS X 0208 and JIS X 0212. Without a marker it
            // could be a pair ("$B" is ぢ, "$(" is ぇ): it switches only to a set in which the bytes
            // after it are a code, and back only where they are none in the set it leaves.
            size_t in = bKanji && bytes.substr(p, m) == marker ? KanjiInLength(bytes.substr(p + m)) : 0;
            if (in > 0 && m == 0) {
                const auto codeAt = [&](size_t q) {
                    return q + 1 < n ? (static_cast<unsigned>(static_cast<unsigned char>(bytes[q])) << 8 |
                                        static_cast<unsigned char>(bytes[q + 1]))
                                     : 0u;
                };
                const bool bToSupplement = in == 3;
                if (bToSupplement == bSupplement ||
                    (bToSupplement && !IsAssignedSupplementCode(codeAt(p + 3))) ||
                    (!bToSupplement && IsAssignedSupplementCode(codeAt(p))))
                    in = 0;
            }
            if (in > 0) {
                run.push_back('\x1b');
                run.append(bytes.substr(p + m, in));
                bSupplement = in == 3;
                p += m + in;
                continue;
            }
            if (IsLineEnd(bytes[p])) break;
            const auto c = static_cast<unsigned char>(bytes[p]);
            if (bKana) {
                if (c < 0x21 || c > 0x5F) {
                    bValid = false;
                    break;
                }
                run.push_back(bytes[p++]);
                ++units;
                continue;
            }
            const unsigned code =
                p + 1 < n ? (static_cast<unsigned>(c) << 8 | static_cast<unsigned char>(bytes[p + 1])) : 0;
            if (!(bSupplement ? IsAssignedSupplementCode(code) : IsAssignedJisCode(code))) {
                bValid = false;
                break;
            }
            run.append(bytes.substr(p, 2));
            p += 2;
            ++units;
        }
        if (bKana && !bClosed) bValid = false;
        if (!bValid || units == 0) {
            out.push_back(bytes[i++]);
            continue;
        }
        out.push_back('\x1b');
        out.append(run);
        i = p;
        if (bClosed) {
            out.push_back('\x1b');
            out.append(bytes.substr(p + m, 2));
            i = p + m + 2;
        }
        ++restored;
    }
    return restored;
}
