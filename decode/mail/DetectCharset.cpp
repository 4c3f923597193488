#include "DetectCharset.h"

#include "TextDecoder.h"
#include "Utf8.h"

#include <cstring>

namespace {

bool HasHighBytes(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c >= 0x80) return true;
    return false;
}

// An escape sequence that designates a Japanese set, or SO after a half-width katakana designation:
// text that is plain ASCII byte by byte, but ISO-2022-JP.
bool HasJisEscape(std::string_view bytes) {
    for (size_t i = bytes.find('\x1B'); i != std::string_view::npos; i = bytes.find('\x1B', i + 1)) {
        const std::string_view rest = bytes.substr(i + 1, 3);
        if (rest.starts_with("$B") || rest.starts_with("$@") || rest.starts_with("$(") ||
            rest.starts_with("(I"))
            return true;
    }
    return false;
}

// Text in EUC-JP often reads cleanly as code page 932, as half-width katakana; the other way round
// hardly ever (most Shift_JIS lead bytes start nothing in EUC-JP).
bool MayHideAnotherSet(CharsetKind kind) {
    return kind == CharsetKind::Cp932;
}

// Enough text to tell Japanese from half-width garbage.
constexpr size_t kScoredBytes = 16 << 10;

struct Trial {
    CCharset charset;
    uint64_t nInvalid;
    long score;
};

Trial Try(const CCharset& charset, std::string_view bytes) {
    // Bad bytes kept as they are, as the mail decoder keeps them: its reading scores the same.
    const CDecodedText text = DecodeText(charset, bytes, InvalidByteForm::Byte);
    return {charset, text.nInvalid, JapaneseScore(std::string_view(text.text).substr(0, kScoredBytes))};
}

} // namespace

long JapaneseScore(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    long score = 0;
    for (size_t i = 0; i < utf8.size();) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const utf8::Read r = utf8::Next(p + i, utf8.size() - i);
        if (r.bTruncated) { // bytes kept as they were, each as bad as a U+FFFD
            score -= 4 * static_cast<long>(utf8.size() - i);
            break;
        }
        i += r.length;
        const uint32_t cp = r.cp;
        if (cp == utf8::kNotChar) {
            score -= 4 * static_cast<long>(r.length);
        } else if ((cp >= 0x3041 && cp <= 0x309F) || (cp >= 0x30A1 && cp <= 0x30FF) ||
                   (cp >= 0x3000 && cp <= 0x3003)) {
            score += 3; // kana, the ideographic space, comma and full stop
        } else if (cp >= 0x4E00 && cp <= 0x9FFF) {
            score += 2;
        } else if ((cp >= 0x3004 && cp <= 0x303F) || (cp >= 0xFF01 && cp <= 0xFF5E)) {
            score += 1;
        } else if (cp >= 0xFF61 && cp <= 0xFF9F) {
            score -= 1; // half-width katakana: real, but what EUC-JP read as Shift_JIS gives
        } else if ((cp >= 0x80 && cp <= 0x9F) || (cp >= 0xE000 && cp <= 0xF8FF) || cp == 0xFFFD) {
            score -= 4;
        }
    }
    return score;
}

CCharset DetectCharset(std::string_view bytes, const std::optional<CCharset>& label,
                       const CDecodedText* labelReading) {
    const CCharset utf8{CharsetKind::Utf8, {}}, cp932{CharsetKind::Cp932, {}}, eucJp{CharsetKind::EucJp, {}},
        jis{CharsetKind::Iso2022Jp, {}};
    const bool bUtf16Label =
        label && (label->kind == CharsetKind::Utf16 || label->kind == CharsetKind::Utf16Le ||
                  label->kind == CharsetKind::Utf16Be);
    if (bUtf16Label) return *label; // its bytes look like nothing else; bad units are kept
    if (!HasHighBytes(bytes)) {
        if (HasJisEscape(bytes)) return jis;
        // Seven-bit sets of iconv's (UTF-7, ISO-2022-KR) keep their label; anything else is ASCII.
        if (label && label->kind == CharsetKind::Iconv && DecodeText(*label, bytes).nInvalid == 0)
            return *label;
        return label && label->kind != CharsetKind::Iconv ? *label : utf8;
    }

    // A label that decodes the bytes cleanly is believed, unless it is a Western single-byte set
    // (anything decodes cleanly in those) or it turns Japanese text into half-width garbage.
    std::optional<Trial> labelled;
    if (label) {
        std::optional<CDecodedText> own;
        const CDecodedText* reading = labelReading;
        if (!reading) reading = &own.emplace(DecodeText(*label, bytes, InvalidByteForm::Byte));
        const CharsetKind kind = label->kind;
        const bool bWestern =
            kind == CharsetKind::Ascii || kind == CharsetKind::Latin1 || kind == CharsetKind::Windows1252;
        const bool bBelieved = reading->nInvalid == 0 && !bWestern;
        if (bBelieved && !MayHideAnotherSet(kind)) return *label;
        labelled = Trial{*label, reading->nInvalid,
                         JapaneseScore(std::string_view(reading->text).substr(0, kScoredBytes))};
        if (bBelieved && labelled->score >= 0) return *label;
    }

    // Otherwise: valid UTF-8 with characters beyond ASCII hardly happens by chance, so it is UTF-8;
    // else the Japanese candidates, fewest bytes that do not decode first, then the most Japanese.
    const Trial unicode = Try(utf8, bytes);
    if (unicode.nInvalid == 0) return utf8;
    Trial best = unicode;
    for (const CCharset& candidate : {cp932, eucJp, jis}) {
        if (candidate == jis && !HasJisEscape(bytes)) continue;
        const Trial trial = Try(candidate, bytes);
        if (trial.nInvalid < best.nInvalid || (trial.nInvalid == best.nInvalid && trial.score > best.score))
            best = trial;
    }
    if (!labelled) return best.charset;
    const CharsetKind kind = label->kind;
    if (kind == CharsetKind::Ascii || kind == CharsetKind::Latin1 || kind == CharsetKind::Windows1252) {
        // A Western label gives way only to a clean reading that looks Japanese.
        const bool bJapanese = best.nInvalid == 0 && best.score > 0;
        return bJapanese || kind == CharsetKind::Ascii ? best.charset : *label;
    }
    const bool bLabelBetter = labelled->nInvalid < best.nInvalid ||
                              (labelled->nInvalid == best.nInvalid && labelled->score >= best.score);
    return bLabelBetter ? labelled->charset : best.charset;
}
