// The character sets as a decoding chain uses them: decoding that counts what did not decode, and
// encoding that is exact or fails, so that a mojibake reversal counts only when the bytes come back
// as they were.
#pragma once

#include "Charset.h"

#include <cstddef>
#include <string>
#include <string_view>

// The charset's name in a chain ("cp932", "iso-2022-jp", ...).
std::string_view ChainCharsetName(CharsetKind charset) noexcept;

// Appends the UTF-8 text of `bytes` read as `charset` to out; returns how many bytes did not decode
// (each shown as U+FFFD). A byte-order mark that begins UTF-8 or UTF-16 is dropped.
size_t DecodeCharset(CharsetKind charset, std::string_view bytes, std::string& out);

// Appends the bytes of UTF-8 `text` written in `charset` (code page 932, EUC-JP, ISO-8859-1,
// windows-1252 or UTF-8) to out. Returns false when a character has no code there. With bHoles,
// U+FFFD stands for bytes lost earlier: it is written as the byte 0xFF, which none of them decodes.
// With bNecSelected, code page 932 takes the NEC-selected IBM codes (0xED, 0xEE) where it has them.
bool EncodeCharset(CharsetKind charset, std::string_view text, std::string& out, bool bHoles = false,
                   bool bNecSelected = false);

// Reads one UTF-8 character at text[at], moving at past it; a byte that starts no character gives
// U+FFFD and moves by one.
char32_t NextCodePoint(std::string_view text, size_t& at) noexcept;

// Appends a code point in UTF-8.
void AppendUtf8(char32_t cp, std::string& out);
