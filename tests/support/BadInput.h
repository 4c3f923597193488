// Bad input in every place that matters, shared by the tests of the decoders, the line pipeline,
// the paste and vuxconv: each escape form with every kind of wrong follower, at the start of a line,
// inside it, before its line end (CR LF or a bare LF) and at the end of the text, inside and across
// soft line breaks and URL continuations. Whatever comes out is held against the plain references.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace badinput {

using namespace std::string_literals;

struct Row {
    std::string name;
    std::string text;
};

// What may stand after an escape byte where two valid digits belong.
inline std::vector<std::pair<std::string, std::string>> EscapeFollowers(char esc) {
    const std::string e(1, esc);
    return {
        {"bad high digit", "G4"},
        {"bad low digit", "4G"},
        {"no digit", "zz"},
        {"value 0", "00"},
        {"one digit", "4"},
        {"nothing", ""},
        {"space", " 4"},
        {"digit and space", "4 "},
        {"the escape byte again", e + "41"},
        {"digit and the escape byte", "4" + e + "41"},
        {"Shift_JIS", "\x82\xA0"},
        {"high byte and digit", "\xC1"
                                "4"},
        {"ESC", "\x1B$B"},
        {"lone CR", "\r4"},
        {"tab", "\t1"},
        {"zero byte", "\0"
                      "41"s},
    };
}

// Each follower of esc alone on a line in the places of a line, between valid escapes.
inline std::vector<Row> EscapeLines(char esc) {
    const std::string e(1, esc);
    std::vector<Row> rows;
    for (const auto& [name, follower] : EscapeFollowers(esc)) {
        const std::string bad = e + follower;
        rows.push_back({name + " inside a line", "a" + e + "41" + bad + e + "42z\r\n"});
        rows.push_back({name + " at the start", bad + "z\r\n"});
        rows.push_back({name + " before CR LF", "a" + bad + "\r\n"});
        rows.push_back({name + " before a bare LF", "a" + bad + "\n"});
        rows.push_back({name + " at the end of the text", "a" + e + "7e" + bad});
    }
    return rows;
}

// Each follower cut by a line break at every byte of the escape: by a soft line break ("=" CR LF)
// for Quoted-printable, by the line end itself for URL continuations.
inline std::vector<Row> EscapesAcrossBreaks(char esc) {
    const std::string e(1, esc);
    const std::string lineBreak = esc == '=' ? "=\r\n" : "\r\n";
    std::vector<Row> rows;
    auto followers = EscapeFollowers(esc);
    followers.push_back({"valid digits", "4a"});
    for (const auto& [name, follower] : followers) {
        for (size_t k = 0; k <= follower.size() && k <= 2; ++k)
            rows.push_back({name + " cut after " + std::to_string(k),
                            "a" + e + follower.substr(0, k) + lineBreak + follower.substr(k) + "z\r\n"});
        rows.push_back({name + " before a break at the end", "a" + e + follower + lineBreak});
    }
    return rows;
}

// JIS: what may follow a kanji-in or a converted pair, in the places of a line.
inline std::vector<Row> JisLines() {
    const std::string in = "\x1B$B", in2 = "\x1B$@", out = "\x1B(B", pair = "$\"";
    const std::pair<std::string, std::string> followers[] = {
        {"space", " a"},
        {"DEL", "\x7F!"},
        {"Shift_JIS", "\x82\xA0"},
        {"EUC", "\xA4\xA2"},
        {"tab", "\t$"},
        {"odd byte, then space", "$ "},
        {"kanji-out at once", out + "abc"},
        {"kanji-in again", in + pair + out},
        {"other kanji-in", in2 + "0!" + out},
        {"cut kanji-out", "\x1B("},
        {"katakana escape", "\x1B(I1"},
        {"cut kanji-in", "\x1B$"},
        {"QP equals", "=w"},
        {"zero byte", "\0$\""s},
    };
    std::vector<Row> rows;
    for (const auto& [name, follower] : followers) {
        rows.push_back({name + " after kanji-in", "x" + in + follower + "y\r\n"});
        rows.push_back({name + " after a pair", "x" + in + pair + follower + out + "y\r\n"});
        rows.push_back({name + " at the start", in + follower + "\r\n"});
        rows.push_back({name + " before CR LF", "x" + in + pair + follower + "\r\n"});
        rows.push_back({name + " before a bare LF", "x" + in + pair + follower + "\n"});
        rows.push_back({name + " at the end of the text", "x" + in + pair + follower});
    }
    rows.push_back({"run open at the line end", "x" + in + pair + "\r\n"});
    rows.push_back({"odd byte at the line end", "x" + in + pair + "$\r\n"});
    rows.push_back({"odd byte at the end of the text", "x" + in + pair + "$"});
    rows.push_back({"kanji-out outside a run", out + "abc\r\n"});
    return rows;
}

// EUC: units that cannot be converted, in the places of a line.
inline std::vector<Row> EucLines() {
    const std::string kanji = "\xA4\xA2";
    const std::pair<std::string, std::string> units[] = {
        {"lead and ASCII", "\xC5?"},
        {"lead and 0xA0", "\xC5\xA0"},
        {"lead and 0xFF", "\xC5\xFF"},
        {"lead 0x90-0x9F", "\x93\xFA"},
        {"single shift and ASCII", "\x8E"
                                   "a"},
        {"single shift and a non-katakana", "\x8E\xE0"},
        {"JIS X 0212", "\x8F\xB0\xA1"},
        {"0x8F and ASCII", "\x8F"
                           "a"},
        {"lead and a zero byte", "\xC5\0"s},
    };
    std::vector<Row> rows;
    for (const auto& [name, unit] : units) {
        rows.push_back({name + " inside a line", "x" + kanji + unit + kanji + "y\r\n"});
        rows.push_back({name + " at the start", unit + kanji + "\r\n"});
        rows.push_back({name + " before CR LF", "x" + kanji + unit + "\r\n"});
        rows.push_back({name + " before a bare LF", "x" + unit + "\n"});
        rows.push_back({name + " at the end of the text", "x" + kanji + unit});
    }
    rows.push_back({"lone lead before CR LF", "x\xC5\r\n"});
    rows.push_back({"lone lead at the end of the text", "x" + kanji + "\xC5"});
    rows.push_back({"single shift at the end of the text", "x\x8E"});
    rows.push_back({"0x8F and one byte at the end of the text", "x\x8F\xB0"});
    return rows;
}

// The rows as one text: each row a line of its own (a row at the end of the text gets a CR LF).
inline std::string AsText(const std::vector<Row>& rows) {
    std::string text;
    for (const Row& row : rows) {
        text += row.text;
        if (text.back() != '\n') text += "\r\n";
    }
    return text;
}

} // namespace badinput
