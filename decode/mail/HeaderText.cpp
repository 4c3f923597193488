#include "HeaderText.h"

#include "AsciiText.h"
#include "Base64.h"
#include "DecodeEscapes.h"
#include "DetectCharset.h"
#include "TextDecoder.h"

#include <optional>
#include <vector>

namespace {

struct EncodedWord {
    std::string_view charset; // without an RFC 2231 language ("ISO-2022-JP*ja")
    std::string bytes;        // the decoded bytes, still in that set
    size_t length;            // of the whole word in the value
};

using ascii::IsBlank;

// The text of a "Q" word, appended to out: "_" is a space and "=5F" an underscore, so the spaces go
// in before the escapes are decoded; a bad escape stays as it is.
void DecodeQEncoding(std::string_view in, std::string& out) {
    const size_t start = out.size();
    out.append(in);
    for (size_t i = start; i < out.size(); ++i)
        if (out[i] == '_') out[i] = ' ';
    out.resize(start + DecodeEscapes(out.data() + start, in.size(), '='));
}

// "=?charset?B?text?=" or "=?charset?Q?text?=" at value[at]; none when malformed.
std::optional<EncodedWord> ReadWord(std::string_view value, size_t at) {
    if (value.substr(at, 2) != "=?") return std::nullopt;
    const size_t q1 = value.find('?', at + 2);
    if (q1 == std::string_view::npos || q1 == at + 2 || q1 + 3 >= value.size() || value[q1 + 2] != '?')
        return std::nullopt;
    const char encoding = value[q1 + 1];
    const size_t textStart = q1 + 3;
    const size_t end = value.find("?=", textStart);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view charset = value.substr(at + 2, q1 - at - 2);
    const std::string_view text = value.substr(textStart, end - textStart);
    for (char c : charset)
        if (IsBlank(c) || c == '=' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    for (char c : text)
        if (IsBlank(c) || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (const size_t star = charset.find('*'); star != std::string_view::npos)
        charset = charset.substr(0, star);
    EncodedWord word{charset, {}, end + 2 - at};
    if (encoding == 'B' || encoding == 'b') {
        if (DecodeBase64(text, word.bytes) != 0) return std::nullopt; // not Base64 at all
    } else if (encoding == 'Q' || encoding == 'q') {
        DecodeQEncoding(text, word.bytes);
    } else {
        return std::nullopt;
    }
    return word;
}

// Control characters would break the line the field is shown on.
void AppendOnOneLine(std::string& out, std::string_view text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        out += b < 0x20 || b == 0x7F ? ' ' : c;
    }
}

bool NeedsDecoding(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\x1B') return true;
    return false;
}

} // namespace

std::string DecodeLabelledBytes(std::string_view bytes, std::string_view label) {
    const CCharset charset = DetectCharset(bytes, CharsetFromLabel(label));
    return DecodeText(charset, bytes, InvalidByteForm::Byte).text;
}

std::string DecodeHeaderText(std::string_view value) {
    // The pieces: plain text as written, and runs of adjacent encoded words.
    struct Piece {
        bool bWords;
        std::string_view plain;
        std::string_view charset; // of the words
        std::string bytes;        // of the words, joined
    };
    std::vector<Piece> pieces;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < value.size()) {
        const size_t at = value.find("=?", i);
        if (at == std::string_view::npos) break;
        std::optional<EncodedWord> word = ReadWord(value, at);
        if (!word) {
            i = at + 1;
            continue;
        }
        const std::string_view between = value.substr(plainStart, at - plainStart);
        bool bOnlyBlanks = true;
        for (char c : between)
            bOnlyBlanks = bOnlyBlanks && IsBlank(c);
        const bool bAdjacent = !pieces.empty() && pieces.back().bWords && bOnlyBlanks;
        if (bAdjacent && ascii::SameName(pieces.back().charset, word->charset)) {
            pieces.back().bytes += word->bytes; // one text in one set: join before decoding
        } else {
            if (!bAdjacent && !between.empty()) pieces.push_back({false, between, {}, {}});
            pieces.push_back({true, {}, word->charset, std::move(word->bytes)});
        }
        i = at + word->length;
        plainStart = i;
    }
    if (plainStart < value.size()) pieces.push_back({false, value.substr(plainStart), {}, {}});

    // Raw eight-bit text outside the words is read in one set, found from all of it.
    std::string raw;
    for (const Piece& piece : pieces)
        if (!piece.bWords) raw += piece.plain;
    std::optional<CCharset> rawCharset;
    if (NeedsDecoding(raw)) rawCharset = DetectCharset(raw, std::nullopt);

    std::string out;
    out.reserve(value.size() * 2);
    for (const Piece& piece : pieces) {
        if (piece.bWords)
            AppendOnOneLine(out, DecodeLabelledBytes(piece.bytes, piece.charset));
        else if (rawCharset && NeedsDecoding(piece.plain))
            AppendOnOneLine(out, DecodeText(*rawCharset, piece.plain, InvalidByteForm::Byte).text);
        else
            AppendOnOneLine(out, piece.plain);
    }
    return out;
}
