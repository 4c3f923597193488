// Bytes in a character set to UTF-8, in one pass, in chunks of any size. Nothing stops a decoding
// and nothing is dropped: each byte that does not decode is counted, its position can be collected,
// and it is written in the form the caller chooses.
#pragma once

#include "Charset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How a byte that does not decode appears in the UTF-8 text.
enum class InvalidByteForm : unsigned char {
    Replacement, // U+FFFD, one for each byte
    Byte,        // the byte itself: nothing lost, but the text is then no longer valid UTF-8
    HexEscape,   // the four characters \xHH (upper-case digits)
};

constexpr uint64_t kNoInvalidByte = ~uint64_t{0};

class CTextDecoder {
public:
    explicit CTextDecoder(const CCharset& charset, InvalidByteForm form = InvalidByteForm::Replacement);
    ~CTextDecoder();
    CTextDecoder(const CTextDecoder&) = delete;
    CTextDecoder& operator=(const CTextDecoder&) = delete;

    // Appends the UTF-8 text of the next chunk to out. With bFinal false, a character (or escape
    // sequence) that the chunk cuts short waits for the next chunk; with bFinal true it is invalid.
    void Decode(std::string_view bytes, std::string& out, bool bFinal = true);
    // Back to the start of a text: no state, no counts.
    void Reset();

    // Bytes that did not decode so far, and the offset of the first (kNoInvalidByte when none).
    uint64_t InvalidCount() const noexcept { return m_nInvalid; }
    uint64_t FirstInvalid() const noexcept { return m_nFirstInvalid; }
    // Collects the offset of every byte that does not decode from now on (null: stop collecting).
    void CollectInvalid(std::vector<uint64_t>* positions) noexcept { m_pPositions = positions; }

    class CState; // per character set: shift states, byte order, an iconv handle

private:
    size_t DecodeSpan(const unsigned char* p, size_t n, uint64_t offset, bool bFinal, std::string& out);
    size_t DecodeIconv(const unsigned char* p, size_t n, uint64_t offset, bool bFinal, std::string& out);

    CCharset m_charset;
    InvalidByteForm m_form;
    std::unique_ptr<CState> m_state;
    std::string m_held;   // the cut-short end of the last chunk
    uint64_t m_nDone = 0; // bytes taken so far, held ones included
    uint64_t m_nInvalid = 0;
    uint64_t m_nFirstInvalid = kNoInvalidByte;
    std::vector<uint64_t>* m_pPositions = nullptr;
};

struct CDecodedText {
    std::string text;
    uint64_t nInvalid = 0;
    uint64_t nFirstInvalid = kNoInvalidByte;
};

// A whole text at once.
CDecodedText DecodeText(const CCharset& charset, std::string_view bytes,
                        InvalidByteForm form = InvalidByteForm::Replacement);
