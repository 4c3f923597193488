// The charsets a decoding chain reads and writes, between bytes and UTF-8. Decoding never stops:
// a byte that does not decode becomes U+FFFD and is counted. Encoding is exact or fails, so that
// a mojibake reversal counts only when the bytes come back as they were.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class Charset { Iso2022Jp, Cp932, EucJp, Utf8, Utf16Le, Utf16Be, Latin1, Windows1252 };

// The charset's name in a chain ("cp932", "iso-2022-jp", ...).
std::string_view CharsetName(Charset charset) noexcept;

// Appends the UTF-8 text of `bytes` read as `charset` to out; returns how many bytes did not decode
// (each shown as U+FFFD). ISO-2022-JP is read line by line: every line end goes back to ASCII. A
// byte-order mark that begins UTF-16 or UTF-8 input is dropped.
size_t DecodeCharset(Charset charset, std::string_view bytes, std::string& out);

// Appends the bytes of UTF-8 `text` written in `charset` (not ISO-2022-JP or UTF-16) to out. Returns
// false when a character has no code there. With bHoles, U+FFFD stands for bytes lost earlier: it
// is written as the byte 0xFF, which no charset here decodes, and is not a failure.
bool EncodeCharset(Charset charset, std::string_view text, std::string& out, bool bHoles = false);

// Reads one UTF-8 character at text[at], moving at past it; an invalid byte gives U+FFFD and moves
// by one.
char32_t NextCodePoint(std::string_view text, size_t& at) noexcept;

// Appends a code point in UTF-8.
void AppendUtf8(char32_t cp, std::string& out);
