// Which character set a mail's text is in: the label is a hint, the bytes decide.
#pragma once

#include "Charset.h"

#include <optional>
#include <string_view>

struct CDecodedText;

// The character set to read `bytes` with, given the label the mail gave them (none when it gave
// none or one that nothing knows). See the README for how the candidates are weighed. A caller
// that has already decoded the bytes with the label passes that reading, so they are not decoded
// with it again.
CCharset DetectCharset(std::string_view bytes, const std::optional<CCharset>& label,
                       const CDecodedText* labelReading = nullptr);

// How Japanese a UTF-8 text looks: kana and kanji count for it, half-width katakana, C1 controls
// and private-use characters (what text in one Japanese set read as another turns into) against.
long JapaneseScore(std::string_view utf8);
