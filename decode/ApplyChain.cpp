#include "ApplyChain.h"

#include "LineConverter.h"
#include "MailDecoder.h"
#include "RestoreLostEsc.h"
#include "TextModel.h"

#include <array>

namespace {

int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

size_t DecodeBase64(std::string_view text, std::string& out) {
    size_t skipped = 0;
    unsigned acc = 0;
    int bits = 0;
    bool bPadding = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
        if (c == '=') {
            bPadding = true;
            continue;
        }
        const int v = Base64Value(c);
        if (v < 0 || bPadding) {
            // Garbage is skipped; data after padding starts a new run of groups.
            if (v < 0) {
                ++skipped;
                continue;
            }
            bPadding = false;
            acc = 0;
            bits = 0;
        }
        acc = (acc << 6 | static_cast<unsigned>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>(acc >> bits & 0xFF));
        }
    }
    return skipped;
}

// UTF-8 with holes (0xFF, a byte lost on the way): a character whose bytes hold a hole is one
// U+FFFD, as is a hole on its own; every other byte decodes as usual.
void DecodeUtf8WithHoles(std::string_view bytes, std::string& out) {
    constexpr unsigned char kHole = 0xFF;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t from = 0;
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        const size_t len = c >= 0xF0 && c <= 0xF4  ? 4
                           : c >= 0xE0 && c < 0xF0 ? 3
                           : c >= 0xC2 && c < 0xE0 ? 2
                                                   : 1;
        size_t k = 1;
        bool bHole = c == kHole;
        while (!bHole && len > 1 && k < len && i + k < n &&
               (p[i + k] == kHole || (p[i + k] & 0xC0) == 0x80)) {
            bHole = p[i + k] == kHole;
            ++k;
        }
        if (!bHole) {
            ++i;
            continue;
        }
        // The rest of a character cut by a hole: its continuation bytes go with it.
        while (k < len && i + k < n && (p[i + k] & 0xC0) == 0x80)
            ++k;
        DecodeCharset(CharsetKind::Utf8, bytes.substr(from, i - from), out);
        AppendUtf8(0xFFFD, out);
        i += c == kHole ? 1 : k;
        from = i;
    }
    DecodeCharset(CharsetKind::Utf8, bytes.substr(from), out);
}

} // namespace

size_t UndoTransfer(Transfer transfer, std::string_view bytes, bool bLfLines, std::string& out) {
    if (transfer == Transfer::None) {
        out.append(bytes);
        return 0;
    }
    if (transfer == Transfer::Base64) return DecodeBase64(bytes, out);
    if (transfer == Transfer::Mail) {
        CMailDecoder decoder([&out](std::string_view text) { out.append(text); },
                             bLfLines ? MailLineEnds::Lf : MailLineEnds::CrLf);
        decoder.Decode(bytes);
        return 0;
    }
    LineSteps steps;
    steps.decode = transfer == Transfer::Url ? LineDecoding::Url : LineDecoding::QuotedPrintable;
    steps.bJis = false;
    CLineConverter converter(steps);
    std::string text(bytes);
    text.push_back('\0'); // the converter's writable byte after the text
    converter.ConvertLines(text.data(), bytes.size(), bLfLines, true,
                           [&out](std::string_view line) { out.append(line); });
    return 0;
}

namespace {

// The text of `bytes` read as the reversal's original charset; false when they are not valid there
// (a lossy reversal takes them as they are).
bool ReadOriginal(const Reversal& reversal, std::string_view bytes, std::string& out) {
    if (reversal.bLossy && reversal.original == CharsetKind::Utf8) {
        DecodeUtf8WithHoles(bytes, out);
        return true;
    }
    return DecodeCharset(reversal.original, bytes, out) == 0 || reversal.bLossy;
}

} // namespace

bool UndoReversal(const Reversal& reversal, std::string_view text, std::string& out) {
    std::string bytes;
    if (!EncodeCharset(reversal.readAs, text, bytes, reversal.bLossy)) return false;
    std::string undone;
    const bool bValid = ReadOriginal(reversal, bytes, undone);
    // Code page 932 has two codes for some kanji (the IBM one and the NEC-selected one), and bytes
    // that were not written there may hold either: when both are valid, the text that reads better
    // is taken.
    std::string necBytes;
    if (reversal.readAs == CharsetKind::Cp932 &&
        EncodeCharset(reversal.readAs, text, necBytes, reversal.bLossy, true) && necBytes != bytes) {
        std::string nec;
        if (ReadOriginal(reversal, necBytes, nec) &&
            (!bValid || ScoreText(nec).logP > ScoreText(undone).logP)) {
            out += nec;
            return true;
        }
    }
    if (bValid) out += undone;
    return bValid;
}

std::optional<std::string> ApplyChain(const CDecodeChain& chain, std::string_view bytes, bool bLfLines) {
    std::string transferred;
    UndoTransfer(chain.transfer, bytes, bLfLines, transferred);
    if (chain.repair != EscRepair::None) {
        std::string restored;
        if (RestoreLostEsc(transferred, chain.repair, restored) == 0) return std::nullopt;
        transferred.swap(restored);
    }
    std::string text;
    DecodeCharset(chain.charset, transferred, text);
    for (int i = 0; i < chain.nReversals; ++i) {
        std::string next;
        if (!UndoReversal(chain.reversals[i], text, next)) return std::nullopt;
        text.swap(next);
    }
    return text;
}
