#include "DecodeRanker.h"

#include "ApplyChain.h"
#include "HeaderBlock.h"
#include "RestoreLostEsc.h"
#include "TextModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Log-probabilities of the steps: most text is not mangled at all, so every step beyond reading a
// charset costs something, and a text must look that much better to pay for it.
constexpr double kTransferPrior = -3.0;      // qp, base64, url
constexpr double kNonCanonicalEscape = -2.5; // an escape no encoder writes (=41 for "A")
constexpr double kMalformedEscape = -8.0; // an escape no encoder writes there: as a byte that did not decode
constexpr double kRawUnsafe = -1.5;       // a "$" or "<" that a URL encoder would have escaped
constexpr double kRepairPrior[] = {0, -3.0, -4.0, -4.0};
constexpr double kUtf16NoBomPrior = -2.0;
constexpr double kReversalPrior = -4.0;     // each mojibake layer
constexpr double kLossyPrior = -4.0;        // bytes lost on the way
constexpr double kInvalidPenalty = -8.0;    // each byte that did not decode
constexpr double kControlPenalty = -4.0;    // each control character in the text
constexpr double kPrivateUsePenalty = -6.0; // each private-use character: mojibake more often than not
// A repair must give text that reads as text: below this mean log-probability a character (kanji
// soup from bytes that were never kanji), each character's shortfall counts twice.
constexpr double kRepairFloor = -10.0;

constexpr std::array<Reversal, 7> kReversals = {{
    {CharsetKind::Utf8, CharsetKind::Cp932},
    {CharsetKind::Cp932, CharsetKind::Windows1252},
    {CharsetKind::Cp932, CharsetKind::Latin1},
    {CharsetKind::Utf8, CharsetKind::Windows1252},
    {CharsetKind::Utf8, CharsetKind::Latin1},
    {CharsetKind::EucJp, CharsetKind::Cp932},
    {CharsetKind::Cp932, CharsetKind::EucJp},
}};

// Quoted-printable lines run up to 76 characters; some encoders break them sooner, none this soon.
constexpr size_t kShortestSoftLine = 40;

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Escapes of the form E + two hex digits: how many, and how many spell what no encoder writes.
struct EscapeCount {
    size_t nEscapes = 0;
    size_t nNonCanonical = 0;
    size_t nMalformed = 0;  // the escape byte without two hex digits, or a soft break on a short line
    size_t nSoftBreaks = 0; // "=" ending a line as long as encoders write them
};

EscapeCount CountEscapes(std::string_view text, char escape) {
    EscapeCount count;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') lineStart = i + 1;
        // Quoted-printable escapes every 8-bit byte; one left raw is not the encoder's.
        if (escape == '=' && static_cast<unsigned char>(text[i]) >= 0x80) ++count.nNonCanonical;
        if (text[i] != escape) continue;
        if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) {
            const std::string_view rest = text.substr(i + 1, 3);
            const bool bBreak = !rest.empty() && (rest[0] == '\r' || rest[0] == '\n');
            const bool bLineEnd =
                rest.empty() || bBreak ||
                (escape == '%' && IsHex(rest[0]) && (rest.size() < 2 || rest[1] == '\r' || rest[1] == '\n'));
            if (!bLineEnd) ++count.nMalformed;
            // Encoders break a line softly only where it would grow too long: a soft break after
            // a few characters is what text ending a line in "=" looks like.
            if (escape == '=' && bBreak)
                ++(i - lineStart < kShortestSoftLine ? count.nMalformed : count.nSoftBreaks);
            continue;
        }
        ++count.nEscapes;
        const int v = HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]);
        const bool bAlnum = (v >= '0' && v <= '9') || (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z');
        if (escape == '%' ? bAlnum : (v > 0x20 && v < 0x7F && v != '=' && v != '?' && v != '_'))
            ++count.nNonCanonical;
        i += 2;
    }
    return count;
}

// Characters that every URL encoder escapes: standing raw, they say the text is not URL-encoded.
size_t CountRawUnsafe(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return std::string_view("$\"<>\\^`{|}").find(c) != std::string_view::npos;
    }));
}

// Base64 text: nothing but its alphabet, padding and line breaks, in whole groups.
bool LooksBase64(std::string_view text) {
    size_t n = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const bool bAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '+' || c == '/';
        if (!bAlphabet || padding > 0) return false;
        ++n;
    }
    return n >= 4 && padding <= 2 && (n + padding) % 4 != 1 && (padding == 0 || (n + padding) % 4 == 0);
}

// A mail: header fields from the first line up to a blank line, one of them a field that mails
// have and other texts with colons do not.
bool LooksLikeMail(std::string_view text) {
    const CHeaderBlock header(text);
    if (header.Fields().empty()) return false;
    const std::string_view before = text.substr(0, static_cast<size_t>(header.Body().data() - text.data()));
    if (!before.ends_with("\n\n") && !before.ends_with("\n\r\n")) return false;
    for (const std::string_view name :
         {"From", "To", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type",
          "Content-Transfer-Encoding", "Received", "Return-Path"})
        if (header.Find(name)) return true;
    return false;
}

bool HasNonAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

class CCandidateSet {
public:
    explicit CCandidateSet(std::vector<CDecodeCandidate>& out) : m_out(out) {}

    void Add(const CDecodeChain& chain, std::string text, double prior) {
        const TextStats stats = ScoreText(text);
        CDecodeCandidate c;
        c.chain = chain;
        const bool bRepair =
            chain.transfer != Transfer::None || chain.repair != EscRepair::None || chain.nReversals > 0;
        const double shortfall = kRepairFloor * static_cast<double>(stats.nChars) - stats.logP;
        c.logScore = stats.logP + prior + (bRepair && shortfall > 0 ? -shortfall : 0) +
                     kInvalidPenalty * static_cast<double>(stats.nInvalid) +
                     kControlPenalty * static_cast<double>(stats.nControls) +
                     kPrivateUsePenalty * static_cast<double>(stats.nPrivateUse);
        c.text = std::move(text);
        m_out.push_back(std::move(c));
    }

    // Mojibake reversals of a decoded text, up to two layers. A lossy one starts only from text
    // whose bytes all decoded: its U+FFFD were lost on the way, not made by this decoding.
    void AddReversals(const CDecodeChain& base, const std::string& text, double prior, int depth,
                      bool bDecoded) {
        if (depth >= 2 || !HasNonAscii(text)) return;
        const bool bHoles = bDecoded && text.find("\xEF\xBF\xBD") != std::string::npos;
        for (const Reversal& r : kReversals) {
            // Written in the charset it was just read as: that is the same as reading it directly.
            if (depth == 0 && r.readAs == base.charset) continue;
            if (depth == 1 && r.original == base.reversals[0].readAs &&
                r.readAs == base.reversals[0].original)
                continue;
            for (int lossy = 0; lossy < (bHoles ? 2 : 1); ++lossy) {
                Reversal step = r;
                step.bLossy = lossy != 0;
                std::string undone;
                if (!UndoReversal(step, text, undone) || undone == text) continue;
                CDecodeChain chain = base;
                chain.reversals[chain.nReversals++] = step;
                const double p = prior + kReversalPrior + (step.bLossy ? kLossyPrior : 0);
                AddReversals(chain, undone, p, depth + 1, bDecoded);
                Add(chain, std::move(undone), p);
            }
        }
    }

private:
    std::vector<CDecodeCandidate>& m_out;
};

} // namespace

size_t SampleEnd(std::string_view bytes, size_t limit) noexcept {
    if (bytes.size() <= limit) return bytes.size();
    const void* lf = memrchr(bytes.data(), '\n', limit);
    size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) + 1 : limit;
    const bool bUtf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (bUtf16 && end % 2 != 0) ++end;
    return end;
}

std::span<const Reversal> RankedReversals() noexcept {
    return kReversals;
}

CDecodeRanking RankDecodings(std::string_view bytes, const RankOptions& options) {
    CDecodeRanking ranking;
    ranking.nSample = SampleEnd(bytes, options.nSampleLimit);
    const std::string_view sample = bytes.substr(0, ranking.nSample);
    std::vector<CDecodeCandidate>& all = ranking.candidates;
    CCandidateSet set(all);

    for (const Transfer transfer :
         {Transfer::None, Transfer::QuotedPrintable, Transfer::Base64, Transfer::Url, Transfer::Mail}) {
        double prior = 0;
        if (transfer != Transfer::None) {
            prior = kTransferPrior;
            if (transfer == Transfer::Mail) {
                if (!LooksLikeMail(sample)) continue;
            } else if (transfer == Transfer::Base64) {
                if (!LooksBase64(sample)) continue;
            } else {
                // Neither encoding leaves an ESC as it is, and URL encoding leaves no 8-bit byte.
                const bool bQP = transfer == Transfer::QuotedPrintable;
                if (sample.find('\x1b') != std::string_view::npos || (!bQP && HasNonAscii(sample))) continue;
                const EscapeCount escapes = CountEscapes(sample, bQP ? '=' : '%');
                if (escapes.nEscapes == 0 && escapes.nSoftBreaks == 0) continue;
                // Encoders write no malformed escape, but text can be damaged after encoding (a
                // hand-typed "=" or "%", a cut line): each one makes the encoding less likely and
                // stays in the decoded text as it is.
                prior += kNonCanonicalEscape * static_cast<double>(escapes.nNonCanonical) +
                         kMalformedEscape * static_cast<double>(escapes.nMalformed);
                if (!bQP) prior += kRawUnsafe * static_cast<double>(CountRawUnsafe(sample));
            }
        }
        std::string bytesOut;
        UndoTransfer(transfer, sample, options.bLfLines, bytesOut);
        if (transfer != Transfer::None && bytesOut == sample) continue;

        const bool bNonAscii = HasNonAscii(bytesOut);
        const bool bEsc = bytesOut.find('\x1b') != std::string::npos;
        const bool bBomLe = bytesOut.starts_with("\xFF\xFE");
        const bool bBomBe = bytesOut.starts_with("\xFE\xFF");
        const bool bInTransfer =
            transfer != Transfer::None && bytesOut.size() % 2 == 0 && bytesOut.size() >= 2;
        for (const CharsetKind charset :
             {CharsetKind::Utf8, CharsetKind::Cp932, CharsetKind::EucJp, CharsetKind::Iso2022Jp,
              CharsetKind::Utf16Le, CharsetKind::Utf16Be}) {
            if (transfer == Transfer::Mail && charset != CharsetKind::Utf8) continue; // its text is UTF-8
            double p = prior;
            switch (charset) {
            case CharsetKind::Cp932:
            case CharsetKind::EucJp:
                if (!bNonAscii) continue; // ASCII reads the same in every charset
                break;
            case CharsetKind::Iso2022Jp:
                if (!bEsc) continue;
                break;
            case CharsetKind::Utf16Le:
            case CharsetKind::Utf16Be:
                if (charset == CharsetKind::Utf16Le ? bBomLe : bBomBe) break;
                if (!bInTransfer || bBomLe || bBomBe) continue;
                p += kUtf16NoBomPrior;
                break;
            default:
                break;
            }
            CDecodeChain chain;
            chain.transfer = transfer;
            chain.charset = charset;
            std::string text;
            const bool bDecoded = DecodeCharset(charset, bytesOut, text) == 0;
            set.AddReversals(chain, text, p, 0, bDecoded);
            set.Add(chain, std::move(text), p);
        }
        // JIS whose ESC bytes were lost or shown as something else.
        if (transfer != Transfer::Mail &&
            (bytesOut.find("$B") != std::string::npos || bytesOut.find("$@") != std::string::npos ||
             bytesOut.find("(I") != std::string::npos)) {
            for (const EscRepair repair : {EscRepair::Lost, EscRepair::QuestionMark, EscRepair::Caret}) {
                std::string restored;
                if (RestoreLostEsc(bytesOut, repair, restored) == 0) continue;
                CDecodeChain chain;
                chain.transfer = transfer;
                chain.repair = repair;
                chain.charset = CharsetKind::Iso2022Jp;
                std::string text;
                DecodeCharset(CharsetKind::Iso2022Jp, restored, text);
                set.Add(chain, std::move(text), prior + kRepairPrior[static_cast<int>(repair)]);
            }
        }
    }

    // Best first; of candidates with the same text the first found (the simplest chain) stays.
    std::stable_sort(all.begin(), all.end(), [](const CDecodeCandidate& a, const CDecodeCandidate& b) {
        return a.logScore > b.logScore;
    });
    std::vector<CDecodeCandidate> unique;
    for (CDecodeCandidate& c : all) {
        const bool bSeen = std::any_of(unique.begin(), unique.end(),
                                       [&c](const CDecodeCandidate& u) { return u.text == c.text; });
        if (!bSeen) unique.push_back(std::move(c));
    }
    all.swap(unique);
    if (all.empty()) return ranking;
    double sum = 0;
    for (const CDecodeCandidate& c : all)
        sum += std::exp(c.logScore - all[0].logScore);
    for (CDecodeCandidate& c : all)
        c.score = std::exp(c.logScore - all[0].logScore) / sum;
    ranking.bUndecided = all.size() >= 2 && all[0].logScore - all[1].logScore < options.margin;
    return ranking;
}
