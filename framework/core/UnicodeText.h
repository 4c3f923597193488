// Where the program's bytes meet the desktop's Unicode text (the clipboard, dropped text, text
// files in a Unicode form). Text comes in as code page 932 bytes when every character fits, exactly
// as code page 932 text always came in, and as UTF-8 when it does not, so that nothing is lost; it
// goes out decoded by the encoding of its bytes.
#pragma once

#include "TextEncoding.h"

#include <string>
#include <string_view>

// Unicode text as the program's bytes, replacing out: code page 932 when the text fits (see
// Cp932FromUtf16Exact), else UTF-8, an unpaired surrogate becoming U+FFFD. Returns which.
TextEncoding BytesFromUtf16(std::u16string_view text, std::string& out);
// The same from UTF-8, a malformed sequence becoming U+FFFD.
TextEncoding BytesFromUtf8(std::string_view text, std::string& out);

// Every LF that no CR precedes made CR LF (the line end of the program's lines), in place.
void MakeCrLf(std::string& text);
// The same into a caller's buffer of text.size() + CountBareLf(text) bytes; returns its end.
size_t CountBareLf(std::string_view text) noexcept;
char* CopyWithCrLf(std::string_view text, char* out) noexcept;
// The same in place: the first nLength bytes at text, in a buffer of nLength + nBare bytes where
// nBare is their CountBareLf. Each byte moves once, from the back.
void SpreadCrLf(char* text, size_t nLength, size_t nBare) noexcept;

// The program's bytes as UTF-16: decoded by their encoding, a byte that does not decode becoming
// U+FFFD and decoding going on with the next byte; with bLfLineEnds every CR LF becomes LF (a CR
// alone stays). Appended to out.
void AppendUtf16(std::string_view bytes, TextEncoding encoding, bool bLfLineEnds, std::u16string& out);
std::u16string Utf16FromBytes(std::string_view bytes, TextEncoding encoding, bool bLfLineEnds = false);

// Decodes UTF-8 to UTF-16; each byte of a malformed sequence becomes U+FFFD, as a byte that does not
// decode in code page 932 does.
std::u16string Utf16FromUtf8(std::string_view utf8);
// Encodes UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);
