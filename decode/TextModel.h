// What text looks like: a small model of character classes (line ends, ASCII letters, hiragana,
// first-level kanji, half-width katakana, invalid bytes, ...) and the chance of each class after
// the one before, with the chance of each character within its class. The tables are made from
// our own texts by decode/model/make_model.py. A text's log-probability says how likely it is to
// be what someone wrote; the ranker compares the decodings of the same bytes by it.
#pragma once

#include <cstddef>
#include <string_view>

struct TextStats {
    double logP = 0;        // natural log of the text's probability
    size_t nChars = 0;      // characters
    size_t nInvalid = 0;    // U+FFFD
    size_t nControls = 0;   // control characters other than tab, CR and LF
    size_t nPrivateUse = 0; // private-use characters (code page 932's user-defined rows)
    size_t nNonAscii = 0;   // characters above U+007F
};

// Scores UTF-8 text (an invalid byte counts as U+FFFD).
TextStats ScoreText(std::string_view utf8);

// The class of a code point (an index into the model's tables), and whether it is a character
// that a clean Japanese, English or European text holds (letters, kana, kanji, punctuation).
unsigned char TextClassOf(char32_t cp) noexcept;
