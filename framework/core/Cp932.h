// Code page 932 (Shift_JIS with its Windows extensions) to and from Unicode: the one place where the
// program's bytes meet the desktop's text. The mapping is glibc iconv's "CP932", taken into tables
// once at first use. Nothing stops a conversion: bytes that do not decode become U+FFFD, characters
// that have no code become "?". CR and LF pass unchanged.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

// Decodes CP932 bytes to UTF-8. A byte that does not start a character (or a lead byte whose trail
// does not complete one) becomes U+FFFD and decoding goes on with the next byte.
std::string Cp932ToUtf8(std::string_view cp932);

// The same into a caller's buffer, which needs room for Cp932Utf8Bound(size) bytes; returns the bytes
// written. With bFinal false, a lead byte at the very end is left for the next chunk: `consumed` says
// how many input bytes were used (all of them when bFinal is true).
size_t Cp932ToUtf8(std::string_view cp932, char* out, bool bFinal, size_t& consumed);
constexpr size_t Cp932Utf8Bound(size_t size) noexcept {
    return size * 3 + 4;
}

// Decodes CP932 bytes to UTF-16, with the same substitution.
std::u16string Cp932ToUtf16(std::string_view cp932);

// Encodes UTF-8 text to CP932. A character with no code becomes "?"; a malformed UTF-8 sequence
// becomes one "?" and is skipped whole.
std::string Cp932FromUtf8(std::string_view utf8);

// Encodes UTF-16 text to CP932; "?" for a character with no code and for an unpaired surrogate.
std::string Cp932FromUtf16(std::u16string_view utf16);

// Whether a text fits code page 932: every character has a code that decodes back to that same
// character, so that decoding the bytes gives the text unchanged ("¥", "〜" and "€" do not fit; an
// unpaired surrogate or a malformed UTF-8 sequence does not either). When it fits, out is replaced
// by its bytes and the result is true; else the result is false and out is left unspecified.
bool Cp932FromUtf16Exact(std::u16string_view utf16, std::string& out);
// The same into a caller's buffer of 2 * utf16.size() bytes (no character takes more than two per
// unit); returns the end of the bytes, or null when the text does not fit.
char* Cp932FromUtf16Exact(std::u16string_view utf16, char* out);
bool Cp932FromUtf8Exact(std::string_view utf8, std::string& out);

// Thrown at first use when the system's iconv has no CP932 converter.
struct Cp932Unavailable : std::exception {
    const char* what() const noexcept override { return "iconv has no CP932 converter"; }
};
