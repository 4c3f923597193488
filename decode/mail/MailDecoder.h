// A whole mail made readable: the From, To, Cc, Date and Subject fields decoded, the text parts
// decoded from their transfer encoding and character set, in order, and a line for every other
// part. The result is UTF-8; the caller holds it as code page 932 when it fits.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class MailLineEnds : unsigned char { CrLf, Lf };

class CMailDecoder {
public:
    // Receives the text as it is made, in pieces of whole characters.
    using Writer = std::function<void(std::string_view)>;

    CMailDecoder(Writer writer, MailLineEnds lineEnds);
    ~CMailDecoder();
    CMailDecoder(const CMailDecoder&) = delete;
    CMailDecoder& operator=(const CMailDecoder&) = delete;

    // Decodes one mail and writes all of its text.
    void Decode(std::string_view mail);

private:
    class CImpl;
    CImpl* m_impl;
};

struct CDecodedMail {
    std::string text; // UTF-8
    bool bFitsCp932;  // every character has a code in code page 932
};

// The readable text of a mail, whole: bytes in (a pasted list, a file), text and its encoding out.
CDecodedMail DecodeMail(std::string_view mail, MailLineEnds lineEnds = MailLineEnds::CrLf);

// The text as a list of the desktop program holds it: code page 932 bytes when every character
// fits, else UTF-8; CR LF line ends.
struct CMailListText {
    std::string bytes;
    bool bUtf8;
};
CMailListText DecodeMailForList(std::string_view mail);
