/*
 * Picks a decoding for one input and writes its result. Up to 64 KiB from the start is ranked by
 * RankDecodings; then either the top candidates are listed as preview lines, or the candidate at
 * the requested place is applied. A chosen chain that maps to line steps is first tried with the
 * line converter on the ranked sample. When that output decodes to the candidate's text,
 * CConvPipeline converts the whole file, starting from the bytes already read. Otherwise the rest
 * of the input is read into memory and written through WriteMailText or ApplyChain and WriteText,
 * with the LF-line decision from the sample carried through every path.
 */
#include "AutoDecode.h"

#include "ApplyChain.h"
#include "DecodeRanker.h"
#include "MailConversion.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr size_t kSampleRead = 64 * 1024; // read before ranking; the ranker looks at up to 16 KiB

// Reads until `limit` bytes are in `into` or the input ends; true at the end of the input.
bool ReadUpTo(int fd, const std::string& name, std::string& into, size_t limit) {
    while (into.size() < limit) {
        const size_t at = into.size();
        // The string is grown to the limit so read can fill its tail, then cut back to what
        // arrived; a negative n keeps nothing, so a retry after EINTR starts from the same size.
        into.resize(limit);
        const ssize_t n = ::read(fd, into.data() + at, limit - at);
        into.resize(at + (n > 0 ? static_cast<size_t>(n) : 0));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemError("read", name, errno);
        }
        if (n == 0) return true;
    }
    return false;
}

// The file's line ends are bare LFs when its first line end is one.
bool HasLfLines(std::string_view bytes) {
    const size_t lf = bytes.find('\n');
    // Only the first line end is looked at: "a\r\nb\n" gives false, an LF at offset 0 counts as
    // bare, and text with no LF gives false.
    return lf != std::string_view::npos && (lf == 0 || bytes[lf - 1] != '\r');
}

std::string WithoutCr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
    return out;
}

// Reads the rest of the input.
void ReadAll(int fd, const std::string& name, std::string& into) {
    // Each pass raises the limit 1 MiB above what is held, so the loop ends only when ReadUpTo
    // reports the end of the input.
    while (!ReadUpTo(fd, name, into, into.size() + (1 << 20))) {
    }
}

} // namespace

std::string PreviewOf(std::string_view utf8, size_t limit) {
    std::string out;
    size_t n = 0;
    // n counts characters, not bytes, so the limit bounds what is shown, not the length of the
    // result.
    for (size_t at = 0; at < utf8.size() && n < limit; ++n) {
        const size_t start = at;
        const char32_t cp = NextCodePoint(utf8, at);
        char escaped[8];
        if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\\') {
            out += "\\\\";
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(cp));
            out += escaped;
        } else if (cp == 0xFFFD && !(at - start == 3)) {
            AppendUtf8(cp, out); // a byte that was not UTF-8 shows as U+FFFD
        } else {
            out.append(utf8.substr(start, at - start));
        }
    }
    return out;
}

void CAutoDecode::WriteCandidates(const std::string& name, std::string_view sample, bool bLfLines) {
    RankOptions rank;
    rank.bLfLines = bLfLines;
    const CDecodeRanking ranking = RankDecodings(sample, rank);
    if (ranking.bUndecided) std::fprintf(stderr, "vuxconv: %s: undecided\n", name.c_str());
    // Lines are numbered from 1 in ranked order; the undecided note goes to standard error, so the
    // listing on the output keeps its format.
    for (size_t i = 0; i < ranking.candidates.size() && i < m_options.nCandidates; ++i) {
        const CDecodeCandidate& c = ranking.candidates[i];
        char score[16];
        std::snprintf(score, sizeof score, "%.3f", c.score);
        const std::string line =
            std::to_string(i + 1) + "\t" + score + "\t" + c.chain.Name() + "\t" + PreviewOf(c.text) + "\n";
        m_output.Write(line.data(), line.size());
    }
}

// Writes decoded text in the output's encoding, with LF line ends for a file that had them.
void CAutoDecode::WriteText(std::string_view utf8, bool bLfLines, const std::string& name) {
    std::string lf;
    if (bLfLines) {
        lf = WithoutCr(utf8);
        utf8 = lf;
    }
    if (m_options.to == OutputEncoding::Utf8) {
        m_output.Write(utf8.data(), utf8.size());
        return;
    }
    std::string sjis;
    if (EncodeCharset(CharsetKind::Cp932, utf8, sjis)) {
        m_output.Write(sjis.data(), sjis.size());
        return;
    }
    // Name the first character that code page 932 has no code for.
    size_t line = 1;
    for (size_t at = 0; at < utf8.size();) {
        const size_t start = at;
        NextCodePoint(utf8, at);
        const std::string_view ch = utf8.substr(start, at - start);
        std::string one;
        if (ch == "\n") ++line;
        if (!EncodeCharset(CharsetKind::Cp932, ch, one))
            throw ConvError(name + ": line " + std::to_string(line) + ": '" + std::string(ch) +
                            "' has no code in Shift_JIS (code page 932); use --to=utf-8");
    }
    // Reached when every character encodes alone but the text as a whole does not.
    throw ConvError(name + ": the text does not fit Shift_JIS (code page 932); use --to=utf-8");
}

void CAutoDecode::ConvertFile(int fd, const std::string& name, uint64_t size) {
    std::string input;
    const bool bEnd = ReadUpTo(fd, name, input, kSampleRead);
    const bool bLfLines = HasLfLines(input);
    if (m_options.nCandidates > 0) {
        WriteCandidates(name, input, bLfLines);
        return;
    }
    RankOptions rank;
    rank.bLfLines = bLfLines;
    const CDecodeRanking ranking = RankDecodings(input, rank);
    // nPick is a place counted from 1: with three candidates, nPick 4 is refused here and nPick 3
    // takes candidates[2].
    if (ranking.candidates.size() < m_options.nPick)
        throw ConvError(name + ": there are only " + std::to_string(ranking.candidates.size()) +
                        " candidates");
    const CDecodeCandidate& chosen = ranking.candidates[m_options.nPick - 1];
    if (ranking.bUndecided) {
        // The other candidate named is the second one when the first was picked, and the first
        // otherwise.
        const CDecodeCandidate& other = ranking.candidates[m_options.nPick == 1 ? 1 : 0];
        std::fprintf(stderr, "vuxconv: %s: undecided: %s (%.3f) applied, %s (%.3f) next\n", name.c_str(),
                     chosen.chain.Name().c_str(), chosen.score, other.chain.Name().c_str(), other.score);
    }
    if (m_options.bExplain)
        std::fprintf(stderr, "vuxconv: %s: %s\n", name.c_str(), chosen.chain.Name().c_str());

    // The line converter runs the chain when it decodes the ranked sample to the same text.
    if (const std::optional<LineSteps> steps = LineStepsOf(chosen.chain)) {
        // Only the part the ranker scored is converted, as the final block, and its CP932 result
        // is decoded back to UTF-8; equal text means the block pipeline yields what was ranked.
        const std::string_view sample = std::string_view(input).substr(0, ranking.nSample);
        CLineConverter converter(*steps);
        std::string copy(sample);
        copy.push_back('\0');
        CByteBuffer converted;
        converter.Convert(copy.data(), sample.size(), bLfLines, true, converted);
        std::string text;
        DecodeCharset(CharsetKind::Cp932, {converted.Data(), converted.Size()}, text);
        if (text == chosen.text) {
            m_pipeline.UseSteps(*steps);
            // input goes in as a prefix, so the bytes already read from fd are converted without
            // being read again.
            m_pipeline.ConvertFile(fd, name, size, input);
            return;
        }
    }
    // The paths below work on the whole input in memory, so the rest is appended to the sample
    // already held.
    if (!bEnd) ReadAll(fd, name, input);
    if (chosen.chain.transfer == Transfer::Mail && chosen.chain.nReversals == 0) {
        WriteMailText(input, name, m_options, m_output); // as --decode=mail writes it
        return;
    }
    const std::optional<std::string> text = ApplyChain(chosen.chain, input, bLfLines);
    if (!text) throw ConvError(name + ": " + chosen.chain.Name() + " does not apply to the whole input");
    WriteText(*text, bLfLines, name);
}
