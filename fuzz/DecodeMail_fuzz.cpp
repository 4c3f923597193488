// The whole-mail decoder on anything: no crash, nothing read past the input. Then the input as
// the body of one text part, in a chosen label and transfer encoding: the part comes out exactly
// as its bytes decoded at once with the set the detector chose, and every byte that does not
// decode is there, in order.
#include "DetectCharset.h"
#include "MailDecoder.h"
#include "TextDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kLabels[] = {"ISO-2022-JP", "Shift_JIS",  "EUC-JP", "UTF-8",
                               "us-ascii",    "iso-8859-1", "UTF-16", "x-unknown"};

std::string Base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
        if (i % 57 == 54) out += "\n";
    }
    return out;
}

// Every byte as an escape, but a zero byte as it is ("=00" stays three characters when decoded).
std::string QuotedPrintable(const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0) {
            out += '\0';
        } else {
            out += '=';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        if (i % 20 == 19) out += "=\n";
    }
    return out;
}

// Line ends as the decoder writes them in LF mode, the last line ended.
std::string AsLfLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' && i + 1 == text.size() ? '\n' : text[i];
    }
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    DecodeMail(input, MailLineEnds::CrLf);
    if (size < 1) return 0;

    const char* label = kLabels[data[0] % 8];
    const int encoding = data[0] / 8 % 3;
    const std::string body = input.substr(1);
    std::string mail = std::string("Content-Type: text/plain; charset=") + label + "\n";
    if (encoding == 1) mail += "Content-Transfer-Encoding: base64\n\n" + Base64(body);
    if (encoding == 2) mail += "Content-Transfer-Encoding: quoted-printable\n\n" + QuotedPrintable(body);
    if (encoding == 0) mail += "\n" + body;
    const std::string text = DecodeMail(mail, MailLineEnds::Lf).text;

    const CCharset charset = DetectCharset(body, CharsetFromLabel(label));
    CTextDecoder decoder(charset, InvalidByteForm::Byte);
    std::vector<uint64_t> invalid;
    decoder.CollectInvalid(&invalid);
    std::string whole;
    decoder.Decode(body, whole, true);
    if (text != AsLfLines(whole)) std::abort();
    // Every byte that did not decode is in the text, in order (a CR may have become a line end).
    size_t at = 0;
    for (uint64_t position : invalid) {
        if (body[position] == '\r') continue;
        at = text.find(body[position], at);
        if (at == std::string::npos) std::abort();
        ++at;
    }
    return 0;
}
