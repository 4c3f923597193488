/*
 * Turns one input holding a whole mail into readable text. The input is mapped or read whole into
 * a growing buffer. Its first line end chooses LF or CR LF output, and a CMailDecoder runs over
 * all of it with a sink. For UTF-8 output the sink writes the decoded text straight out. For code
 * page 932 the text goes through CSjisWriter, which encodes it and ends the run with a ConvError
 * at the first character that has no code there.
 */
#include "MailConversion.h"

#include "ByteBuffer.h"
#include "MailDecoder.h"
#include "TextEncoder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The whole input: a regular file mapped (its pages shared with the page cache, nothing copied),
// anything else read into a buffer that grows.
class CWholeInput {
public:
    // When size is nonzero the file is mapped at that length. A failed map, or a size of 0, falls
    // back to reading until end of file.
    CWholeInput(int fd, const std::string& name, uint64_t size) {
        if (size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (p != MAP_FAILED) {
                m_map = p;
                m_nMapped = static_cast<size_t>(size);
                return;
            }
        }
        // Starts at 64 KiB and doubles the capacity each time a read has filled it. For an input
        // of exactly 1 MiB that is five doublings, the last one just before the read that returns
        // 0.
        m_buffer.Reserve(1 << 16);
        for (;;) {
            if (m_buffer.Size() == m_buffer.Capacity()) m_buffer.Reserve(m_buffer.Capacity() * 2);
            const ssize_t n =
                ::read(fd, m_buffer.Data() + m_buffer.Size(), m_buffer.Capacity() - m_buffer.Size());
            if (n < 0) {
                // A read cut short by a signal is tried again; any other failure ends the run with
                // a SystemError naming the file.
                if (errno == EINTR) continue;
                throw SystemError("read", name, errno);
            }
            if (n == 0) break;
            m_buffer.Resize(m_buffer.Size() + static_cast<size_t>(n));
        }
    }
    ~CWholeInput() {
        if (m_map) munmap(m_map, m_nMapped);
    }
    CWholeInput(const CWholeInput&) = delete;
    CWholeInput& operator=(const CWholeInput&) = delete;

    // The view is valid only while this object lives; ConvertMail keeps it alive through the whole
    // decode.
    std::string_view Bytes() const {
        return m_map ? std::string_view(static_cast<const char*>(m_map), m_nMapped)
                     : std::string_view(m_buffer.Data(), m_buffer.Size());
    }

private:
    void* m_map = nullptr;
    size_t m_nMapped = 0;
    CByteBuffer m_buffer;
};

// "U+1F600"
std::string CodePointName(char32_t c) {
    char buf[16];
    // %04X pads to at least four hex digits: 0xE9 gives "U+00E9" and 0x1F600 gives "U+1F600".
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Writes UTF-8 text as code page 932. A byte that is no UTF-8 is one the mail decoder kept because
// it decoded in no character set: it goes out as it is.
class CSjisWriter {
public:
    CSjisWriter(COutput& output, const std::string& name) : m_output(output), m_name(name) {}

    // Encodes the whole text first. When something does not fit, only the part before nUnfitOffset
    // is encoded again and written, so each pass writes everything up to the first character that
    // cannot go out.
    void Write(std::string_view text) {
        while (!text.empty()) {
            m_bytes.clear();
            const CEncodeResult r = EncodeUtf8(EncodeTarget::Cp932, text, &m_bytes);
            const size_t fit = r.bFits ? text.size() : r.nUnfitOffset;
            if (!r.bFits) { // only what comes before the first that does not fit
                m_bytes.clear();
                EncodeUtf8(EncodeTarget::Cp932, text.substr(0, fit), &m_bytes);
            }
            m_output.Write(m_bytes.data(), m_bytes.size());
            // Lines are counted across every call, so the line in the error message counts from
            // the start of the mail's text, not of this piece.
            m_nLines +=
                static_cast<uint64_t>(std::count(text.begin(), text.begin() + static_cast<long>(fit), '\n'));
            if (r.bFits) return;
            // If U+FFFD is reported where the bytes are not its own three-byte encoding, the byte
            // there is not UTF-8. That one byte is written raw and encoding goes on after it. A
            // real U+FFFD in the text, like any other character without a code, ends the run.
            const bool bMalformed = r.cUnfit == U'\uFFFD' && text.substr(fit, 3) != "\xEF\xBF\xBD";
            if (!bMalformed) {
                const std::string_view character = text.substr(fit, CharacterLength(text[fit]));
                throw ConvError(m_name + ": line " + std::to_string(m_nLines + 1) + ": \"" +
                                std::string(character) + "\" (" + CodePointName(r.cUnfit) +
                                ") has no code in Shift_JIS (code page 932); --to=utf-8 writes it");
            }
            m_output.Write(text.data() + fit, 1);
            text.remove_prefix(fit + 1);
        }
    }

private:
    // Judged from the lead byte alone: below 0xE0 gives two bytes, below 0xF0 three, otherwise
    // four. It is asked only for the character the encoder named.
    static size_t CharacterLength(char lead) {
        const auto b = static_cast<unsigned char>(lead);
        return b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    }

    COutput& m_output;
    // Held by reference, so the name passed in must outlive the writer.
    const std::string& m_name;
    std::string m_bytes;
    uint64_t m_nLines = 0;
};

} // namespace

void ConvertMail(int fd, const std::string& name, uint64_t size, const ConvOptions& options,
                 COutput& output) {
    const CWholeInput input(fd, name, size);
    WriteMailText(input.Bytes(), name, options, output);
}

void WriteMailText(std::string_view mail, const std::string& name, const ConvOptions& options,
                   COutput& output) {
    // Only the first LF decides. "a\nb\r\n" gives LF ends, while "a\r\nb\n" and a mail with no LF
    // at all give CR LF.
    const size_t lf = mail.find('\n');
    const MailLineEnds lineEnds = lf != std::string_view::npos && (lf == 0 || mail[lf - 1] != '\r')
                                      ? MailLineEnds::Lf
                                      : MailLineEnds::CrLf;
    if (options.to == OutputEncoding::Utf8) {
        CMailDecoder decoder([&](std::string_view text) { output.Write(text.data(), text.size()); },
                             lineEnds);
        decoder.Decode(mail);
        return;
    }
    CSjisWriter writer(output, name);
    CMailDecoder decoder([&](std::string_view text) { writer.Write(text); }, lineEnds);
    decoder.Decode(mail);
}
