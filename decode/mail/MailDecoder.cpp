/*
 * Turns a raw mail into readable text and hands it to a caller's writer in pieces. Decode starts
 * at Message, which writes the shown header fields and passes the body to Entity. Entity splits a
 * multipart body and recurses into each part, opens an enclosed message, decodes a text part
 * through TextPart, or records a one-line note that Decode writes after all the text. Output
 * gathers in m_out and goes to the writer at kFlushAt bytes and at the end; PutText converts line
 * ends on the way in and may hold back a final CR until the next piece.
 */
#include "MailDecoder.h"

#include "AsciiText.h"
#include "Base64.h"
#include "ByteBuffer.h"
#include "ContentField.h"
#include "DecodeEscapes.h"
#include "DetectCharset.h"
#include "HeaderBlock.h"
#include "HeaderText.h"
#include "HtmlText.h"
#include "TextDecoder.h"
#include "TextEncoder.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kMaxDepth = 32;              // deeper nesting is listed, not opened
constexpr size_t kDetectSample = 64 << 10; // the bytes a part's character set is told from
constexpr size_t kChunk = 64 << 10;        // decoded and written at a time
constexpr size_t kFlushAt = 256 << 10;     // text gathered before it goes to the writer
constexpr std::string_view kShownFields[] = {"From", "To", "Cc", "Date", "Subject"};
constexpr std::string_view kAttachmentMark = "[添付] ";
constexpr std::string_view kNoName = "(名前なし)";

// The body parts of a multipart body: the text between the delimiter lines, the line end before
// each delimiter belonging to the delimiter. None when no delimiter line is found.
std::vector<std::string_view> SplitMultipart(std::string_view body, std::string_view boundary) {
    std::vector<std::string_view> parts;
    // A delimiter is "--" and the boundary, and the close delimiter adds another "--". Example:
    // with boundary "b", the body "--b\r\nA\r\n--b--" gives one part, "A": it starts after the
    // first line, and the CR LF before "--b--" is cut off.
    const std::string delimiter = "--" + std::string(boundary);
    // Stays npos until the first delimiter, so the preamble before it is dropped.
    size_t partStart = std::string_view::npos; // where the current part began
    // Line by line: a delimiter stands only at the start of a line.
    for (size_t at = 0; at < body.size();) {
        const void* lf = std::memchr(body.data() + at, '\n', body.size() - at);
        const size_t next =
            lf ? static_cast<size_t>(static_cast<const char*>(lf) - body.data()) + 1 : body.size();
        if (body.compare(at, delimiter.size(), delimiter) != 0) {
            at = next;
            continue;
        }
        size_t j = at + delimiter.size();
        const bool bClose = body.substr(j, 2) == "--";
        if (bClose) j += 2;
        while (j < body.size() && (body[j] == ' ' || body[j] == '\t'))
            ++j;
        // Trailing blanks are allowed. The line must then end: at the end of the body, at LF, or
        // at a CR directly before the line's LF.
        const bool bLineEnds = j == body.size() || body[j] == '\n' || (body[j] == '\r' && j + 1 == next - 1);
        if (!bLineEnds) { // a longer boundary that begins with this one
            at = next;
            continue;
        }
        if (partStart != std::string_view::npos) {
            size_t end = at;
            if (end > partStart && body[end - 1] == '\n') --end;
            if (end > partStart && body[end - 1] == '\r') --end;
            parts.push_back(body.substr(partStart, end - partStart));
        }
        // Whatever follows the close delimiter is ignored.
        if (bClose) return parts;
        partStart = next;
        at = next;
    }
    if (partStart != std::string_view::npos) parts.push_back(body.substr(partStart)); // never closed
    return parts;
}

} // namespace

class CMailDecoder::CImpl {
public:
    // The line end is a view of a string literal, so it stays valid for the object's whole life.
    CImpl(Writer writer, MailLineEnds lineEnds)
        : m_writer(std::move(writer)), m_lineEnd(lineEnds == MailLineEnds::CrLf ? "\r\n" : "\n") {}

    void Decode(std::string_view mail) {
        // Per-mail state is reset so that one decoder can take many mails; m_bCrHeld needs no
        // reset because the EndPart that follows every PutText clears it.
        m_bPartWritten = false;
        m_bFlushedEndsLine = true;
        m_attachments.clear();
        Message(mail, 0);
        // Attachment notes come after all the text, set off by a blank line when any part or
        // header block was written.
        if (!m_attachments.empty()) {
            if (m_bPartWritten) Put(m_lineEnd);
            for (const std::string& line : m_attachments) {
                Put(line);
                Put(m_lineEnd);
            }
        }
        Flush();
    }

private:
    // Raw bytes of the output (header lines, separators, attachment lines).
    void Put(std::string_view text) {
        m_out.append(text);
        // Flushes only between appended strings, never inside one.
        if (m_out.size() >= kFlushAt) Flush();
    }
    void Flush() {
        if (m_out.empty()) return;
        // Remembered because m_out is cleared: EndsLine must still know whether the last byte
        // handed to the writer was LF.
        m_bFlushedEndsLine = m_out.back() == '\n';
        m_writer(m_out);
        m_out.clear();
    }
    bool EndsLine() const { return m_out.empty() ? m_bFlushedEndsLine : m_out.back() == '\n'; }

    // Decoded text of a part, its line ends made the output's.
    void PutText(std::string_view text) {
        // CR LF and lone LF both become m_lineEnd, and a CR anywhere but before LF stays as it is.
        // Example: the pieces "a\r" and "\nb" give "a", the output line end, then "b", because the
        // first piece's CR is held and matched with the next piece's LF.
        const char* p = text.data();
        const char* const end = p + text.size();
        if (m_bCrHeld) {
            m_bCrHeld = false;
            if (p != end && *p == '\n') {
                m_out += m_lineEnd;
                ++p;
            } else {
                m_out += '\r';
            }
        }
        while (p != end) {
            const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
            if (!lf) {
                const char* stop = end;
                if (stop[-1] == '\r') {
                    m_bCrHeld = true; // its LF may start the next piece
                    --stop;
                }
                m_out.append(p, static_cast<size_t>(stop - p));
                break;
            }
            const char* nl = static_cast<const char*>(lf);
            const char* lineStop = nl > p && nl[-1] == '\r' ? nl - 1 : nl;
            m_out.append(p, static_cast<size_t>(lineStop - p));
            m_out += m_lineEnd;
            p = nl + 1;
        }
        if (m_out.size() >= kFlushAt) Flush();
    }

    // Before a part: a blank line after the one before it.
    void StartPart() {
        // The part before has already ended its line, so one more line end makes the blank line.
        if (m_bPartWritten) Put(m_lineEnd);
        m_bPartWritten = true;
    }
    // After a part: its last line ends.
    void EndPart() {
        if (m_bCrHeld) { // a CR at the very end ends the line as its LF would
            m_bCrHeld = false;
            m_out += m_lineEnd;
        } else if (!EndsLine()) {
            m_out += m_lineEnd;
        }
    }

    void Message(std::string_view message, int depth) {
        // Fields are written in kShownFields order, not the mail's order, and every occurrence is
        // written. The header block counts as a part only if one of them is present.
        const CHeaderBlock headers(message);
        bool bAny = false;
        for (std::string_view name : kShownFields)
            for (const CHeaderField& field : headers.Fields()) {
                if (!ascii::SameName(field.name, name)) continue;
                if (!bAny) StartPart();
                bAny = true;
                Put(name);
                Put(": ");
                Put(DecodeHeaderText(Unfold(field.value)));
                Put(m_lineEnd);
            }
        // A message body with no usable Content-Type is read as plain text.
        Entity(headers, headers.Body(), depth, "text/plain");
    }

    // A part's body without its transfer encoding: in `buffer`, or the body itself.
    std::string_view TransferDecoded(const CHeaderBlock& headers, std::string_view body,
                                     CByteBuffer& buffer) {
        const std::optional<std::string_view> cte = headers.Find("Content-Transfer-Encoding");
        // Only base64 and quoted-printable are undone; any other encoding, or none, returns the
        // body as it is. A decoded result is a view of `buffer` and holds only while that buffer
        // is unchanged.
        const std::string encoding = cte ? ascii::Lower(Unfold(*cte)) : std::string();
        buffer.Clear();
        if (encoding == "base64") {
            buffer.Reserve(Base64DecodedBound(body.size()));
            size_t skipped = 0;
            buffer.Resize(DecodeBase64(body, buffer.Data(), skipped));
            return {buffer.Data(), buffer.Size()};
        }
        if (encoding == "quoted-printable") {
            buffer.Reserve(body.size());
            buffer.Resize(DecodeQuotedPrintableText(body.data(), body.size(), buffer.Data()));
            return {buffer.Data(), buffer.Size()};
        }
        return body;
    }

    void Entity(const CHeaderBlock& headers, std::string_view body, int depth, std::string_view defaultType) {
        const std::optional<std::string_view> ctField = headers.Find("Content-Type");
        const CContentField contentType(ctField ? Unfold(*ctField) : std::string());
        std::string type = contentType.Value();
        // A missing or malformed type falls back to the caller's default, which is message/rfc822
        // inside multipart/digest.
        if (type.find('/') == std::string::npos) type = defaultType;
        const std::optional<std::string_view> cdField = headers.Find("Content-Disposition");
        const CContentField disposition(cdField ? Unfold(*cdField) : std::string());
        const bool bAttachment = disposition.Value() == "attachment";

        // From kMaxDepth on, a multipart body or an enclosed message is not opened and ends up as
        // an attachment note.
        if (type.starts_with("multipart/") && depth < kMaxDepth) {
            const std::optional<std::string> boundary = contentType.Raw("boundary");
            const std::vector<std::string_view> parts = boundary && !boundary->empty()
                                                            ? SplitMultipart(body, *boundary)
                                                            : std::vector<std::string_view>();
            if (!parts.empty()) {
                Multipart(type, parts, depth);
                return;
            }
            type = "text/plain"; // no delimiter found: the body is all there is
        }
        if ((type == "message/rfc822" || type == "message/global") && depth < kMaxDepth) {
            // A buffer of its own, not m_bytes: the enclosed message's parts are decoded into
            // m_bytes while its text still points into this buffer.
            CByteBuffer buffer;
            const std::string_view message = TransferDecoded(headers, body, buffer);
            Message(message, depth + 1);
            return;
        }
        const std::string_view decoded = TransferDecoded(headers, body, m_bytes);
        // A text part whose disposition is attachment is listed, not shown.
        if (type.starts_with("text/") && !bAttachment) {
            TextPart(decoded, contentType.Raw("charset"), type == "text/html");
            return;
        }
        std::optional<std::string> name = disposition.Text("filename");
        if (!name || name->empty()) name = contentType.Text("name");
        std::string line(kAttachmentMark);
        line += name && !name->empty() ? *name : std::string(kNoName);
        // The size is that of the content after its transfer encoding is undone.
        line += " (" + type + ", " + std::to_string(decoded.size()) + " bytes)";
        m_attachments.push_back(std::move(line));
    }

    void Multipart(const std::string& type, const std::vector<std::string_view>& parts, int depth) {
        // Parts of a digest default to enclosed messages, and parts of any other multipart to
        // plain text.
        const std::string_view defaultType = type == "multipart/digest" ? "message/rfc822" : "text/plain";
        if (type == "multipart/alternative") {
            // One rendering: the plain text if there is one, else HTML, else the first that holds either.
            const std::string_view preferred[] = {"text/plain", "text/html", "multipart/"};
            for (std::string_view want : preferred)
                for (std::string_view part : parts) {
                    const CHeaderBlock headers(part);
                    const std::optional<std::string_view> ct = headers.Find("Content-Type");
                    std::string partType = CContentField(ct ? Unfold(*ct) : std::string()).Value();
                    if (partType.find('/') == std::string::npos) partType = defaultType;
                    // A trailing "/" in a preference matches by prefix, so any nested multipart
                    // counts. When no part matches any preference, the loop below shows every
                    // part.
                    if (want.back() == '/' ? partType.starts_with(want) : partType == want) {
                        Entity(headers, headers.Body(), depth + 1, defaultType);
                        return;
                    }
                }
        }
        for (std::string_view part : parts) {
            const CHeaderBlock headers(part);
            Entity(headers, headers.Body(), depth + 1, defaultType);
        }
    }

    void TextPart(std::string_view bytes, const std::optional<std::string>& label, bool bHtml) {
        // The character set is told from the first bytes, cut at a line end. When the label holds,
        // its reading of them is the start of the text: nothing is decoded twice.
        std::string_view sample = bytes.substr(0, kDetectSample);
        // A sample shorter than the body is cut after its last LF if that LF lies in the sample's
        // second half. Example: a 100 KiB body gives a 64 KiB sample; if its last LF is at byte
        // 40000, the sample becomes 40001 bytes.
        if (sample.size() < bytes.size()) {
            const size_t lf = sample.rfind('\n');
            if (lf != std::string_view::npos && lf > sample.size() / 2) sample = sample.substr(0, lf + 1);
        }
        const std::optional<CCharset> labelled = label ? CharsetFromLabel(*label) : std::nullopt;
        std::optional<CTextDecoder> decoder;
        CDecodedText reading;
        if (labelled) {
            decoder.emplace(*labelled, InvalidByteForm::Byte);
            // Flagged final only when the sample is the whole body; otherwise the same decoder
            // carries on from where the sample stopped.
            decoder->Decode(sample, reading.text, sample.size() == bytes.size());
            reading.nInvalid = decoder->InvalidCount();
        }
        const CCharset charset = DetectCharset(sample, labelled, labelled ? &reading : nullptr);
        size_t at = 0;
        // When label and detection agree, the text already decoded is kept and decoding resumes
        // after the sample. Otherwise a new decoder for the detected set starts again from byte 0.
        if (labelled && charset == *labelled) {
            at = sample.size();
        } else {
            decoder.emplace(charset, InvalidByteForm::Byte);
            reading.text.clear();
        }
        StartPart();
        // HTML is decoded whole before HtmlToText runs on it. Plain text goes out in kChunk
        // pieces, with only the last one flagged final.
        if (bHtml) {
            decoder->Decode(bytes.substr(at), reading.text, true);
            PutText(HtmlToText(reading.text));
        } else {
            PutText(reading.text);
            for (; at < bytes.size(); at += kChunk) {
                m_text.clear();
                const std::string_view chunk = bytes.substr(at, kChunk);
                decoder->Decode(chunk, m_text, at + chunk.size() == bytes.size());
                PutText(m_text);
            }
        }
        EndPart();
    }

    Writer m_writer;
    std::string_view m_lineEnd;
    std::string m_out;   // output not yet handed to the writer
    std::string m_text;  // a decoded chunk
    CByteBuffer m_bytes; // a part without its transfer encoding
    // A part's last CR, waiting to see whether the next piece starts with LF.
    bool m_bCrHeld = false;
    // Whether any header block or text part has been written yet; it decides the blank lines
    // between them.
    bool m_bPartWritten = false;
    // Whether the output already handed to the writer ended with LF; read only while m_out is
    // empty.
    bool m_bFlushedEndsLine = true;
    std::vector<std::string> m_attachments;
};

CMailDecoder::CMailDecoder(Writer writer, MailLineEnds lineEnds)
    : m_impl(new CImpl(std::move(writer), lineEnds)) {}

CMailDecoder::~CMailDecoder() {
    // The decoder owns CImpl and deletes it with itself; the header deletes copying, so it is
    // never shared.
    delete m_impl;
}

void CMailDecoder::Decode(std::string_view mail) {
    m_impl->Decode(mail);
}

CDecodedMail DecodeMail(std::string_view mail, MailLineEnds lineEnds) {
    CDecodedMail result;
    // The writer appends each piece, so result.text is the whole output once Decode returns.
    CMailDecoder decoder([&](std::string_view text) { result.text.append(text); }, lineEnds);
    decoder.Decode(mail);
    result.bFitsCp932 = CheckFits(EncodeTarget::Cp932, result.text).bFits;
    return result;
}

CMailListText DecodeMailForList(std::string_view mail) {
    CDecodedMail decoded = DecodeMail(mail, MailLineEnds::CrLf);
    // Text that does not fit code page 932 is returned as UTF-8 with bUtf8 set.
    if (!decoded.bFitsCp932) return {std::move(decoded.text), true};
    CMailListText list{{}, false};
    EncodeUtf8(EncodeTarget::Cp932, decoded.text, &list.bytes);
    return list;
}
