// A decoding chain: the steps that turn mangled bytes back into text, in the order they are applied.
// A transfer step undoes a transfer encoding, a repair puts back lost ESC bytes, the charset reads the
// bytes as text, and up to two reversals undo mojibake: "X>Y" is text in X whose bytes were read as
// Y, undone by writing the text in Y and reading the bytes as X.
// Machine form: the step names joined by "+", e.g. "qp+iso-2022-jp", "base64+utf-8",
// "utf-8+utf-8>cp932", "mail+utf-8"; a reversal that could not bring back every byte ends in "~".
#pragma once

#include "ChainCharsets.h"

#include <optional>
#include <string>
#include <string_view>

// Mail: a whole mail, its header fields and text parts decoded by the mail decoder, which gives
// UTF-8 text (so its charset step is always utf-8).
enum class Transfer { None, QuotedPrintable, Base64, Url, Mail };

// Lost ESC bytes of JIS text: gone, shown as "?", or shown as the two characters "^[".
enum class EscRepair { None, Lost, QuestionMark, Caret };

struct Reversal {
    CharsetKind original; // what the text was written in
    CharsetKind readAs;   // what its bytes were read as
    bool bLossy = false;
    bool operator==(const Reversal&) const = default;
};

struct CDecodeChain {
    Transfer transfer = Transfer::None;
    EscRepair repair = EscRepair::None;
    CharsetKind charset = CharsetKind::Utf8;
    Reversal reversals[2] = {};
    int nReversals = 0;

    bool operator==(const CDecodeChain& other) const;
    // True when some reversal could not bring back every byte.
    bool IsLossy() const noexcept;
    // The machine form, e.g. "qp+iso-2022-jp".
    std::string Name() const;
    // The steps in words for the status bar, e.g. "Quoted-printable → JIS".
    std::string Words() const;
    // Reads a machine form; nullopt when it is not one.
    static std::optional<CDecodeChain> Parse(std::string_view name);
};

// The names of the steps, for help texts: one line each, "name  what it undoes".
const char* ChainVocabulary();
