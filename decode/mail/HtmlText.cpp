/*
 * Turns UTF-8 HTML into plain text in one left-to-right pass. HtmlToText walks the input and skips
 * comments, script, style and head. It reads each tag's name to choose a line end, a break or a
 * space, decodes entities through ReadEntity, and copies the rest word by word. All writing goes
 * through CTextWriter, which holds one pending space so that runs of blanks collapse and no line
 * starts with a space taken from markup.
 */
#include "HtmlText.h"

#include "AsciiText.h"
#include "Utf8.h"

#include <cstdint>

namespace {

// One named entity and the code point it stands for, found by an exact match of the text between
// "&" and ";".
struct Entity {
    std::string_view name;
    uint32_t cp;
};

// The named entities that mail bodies use; &nbsp; is a plain space so that code page 932 holds it.
constexpr Entity kEntities[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},     {"apos", '\''},
    {"nbsp", ' '},     {"copy", 0xA9},    {"reg", 0xAE},      {"trade", 0x2122}, {"yen", 0xA5},
    {"euro", 0x20AC},  {"pound", 0xA3},   {"cent", 0xA2},     {"sect", 0xA7},    {"deg", 0xB0},
    {"plusmn", 0xB1},  {"times", 0xD7},   {"divide", 0xF7},   {"middot", 0xB7},  {"para", 0xB6},
    {"laquo", 0xAB},   {"raquo", 0xBB},   {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013},
    {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bull", 0x2022},
    {"larr", 0x2190},  {"rarr", 0x2192},  {"uarr", 0x2191},   {"darr", 0x2193},  {"shy", 0xAD},
};

bool IsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

using ascii::Lower;

bool NameIs(std::string_view name, std::string_view lower) {
    return ascii::SameName(name, lower);
}

// A tag that ends the current line whether it opens or closes, so <p> and </p> act alike.
bool IsBlockTag(std::string_view name) {
    for (std::string_view block :
         {"p",     "div", "br", "tr",         "li",  "h1", "h2", "h3", "h4",      "h5",   "h6",
          "table", "ul",  "ol", "blockquote", "pre", "hr", "dt", "dd", "address", "title"})
        if (NameIs(name, block)) return true;
    return false;
}

// The character an entity at html[at] ("&...;") stands for; its length goes to `length`.
bool ReadEntity(std::string_view html, size_t at, uint32_t& cp, size_t& length) {
    // The name has at most 11 characters between "&" and ";"; a ";" more than 12 bytes on leaves
    // the "&" as text. Example: "&#x41;" has its ";" 5 bytes on, so the body is "#x41", the length
    // is 6 and the value is 0x41.
    const size_t semi = html.find(';', at + 1);
    if (semi == std::string_view::npos || semi - at > 12) return false;
    const std::string_view body = html.substr(at + 1, semi - at - 1);
    length = semi - at + 1;
    if (body.size() >= 2 && body[0] == '#') {
        const bool bHex = body[1] == 'x' || body[1] == 'X';
        uint32_t value = 0;
        const std::string_view digits = body.substr(bHex ? 2 : 1);
        if (digits.empty()) return false;
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (bHex && Lower(c) >= 'a' && Lower(c) <= 'f')
                d = Lower(c) - 'a' + 10;
            else
                return false;
            // The check after each digit stops the value before it can overflow 32 bits, however
            // many digits follow.
            value = value * (bHex ? 16 : 10) + static_cast<uint32_t>(d);
            if (value > 0x10FFFF) return false;
        }
        // A zero value and the surrogate range D800 to DFFF are refused, so the reference stays as
        // text.
        if (value == 0 || (value >= 0xD800 && value < 0xE000)) return false;
        cp = value;
        return true;
    }
    // Names are matched exactly, so "&AMP;" is not decoded and stays as written.
    for (const Entity& e : kEntities)
        if (e.name == body) {
            cp = e.cp;
            return true;
        }
    return false;
}

// Where the text after the closing tag of `name` starts (the end when there is none).
size_t FindClosingTag(std::string_view html, size_t from, std::string_view name) {
    // The name is compared with the bytes right after "</", through NameIs; the result is the
    // position after the next ">", or the end when no ">" follows.
    for (size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
        const std::string_view rest = html.substr(at + 2, name.size());
        if (rest.size() == name.size() && NameIs(rest, name)) {
            const size_t end = html.find('>', at);
            return end == std::string_view::npos ? html.size() : end + 1;
        }
    }
    return html.size();
}

class CTextWriter {
public:
    explicit CTextWriter(std::string& out) : m_out(out) {}
    // Only a request: the space is written just before the next text, and never at the start of
    // the output or of a line, so repeated calls give one space.
    void Space() { m_bSpace = !m_out.empty() && m_out.back() != '\n'; }
    void LineEnd() {
        m_bSpace = false;
        // Ends the line only if something is on it, so back-to-back block tags never make blank
        // lines.
        if (!m_out.empty() && m_out.back() != '\n') m_out += '\n';
    }
    void Break() { // <br>: always a line end, even on an empty line
        m_bSpace = false;
        m_out += '\n';
    }
    void Text(std::string_view text) {
        if (m_bSpace) m_out += ' ';
        m_bSpace = false;
        m_out += text;
    }
    // Bypasses the pending space; used for whitespace inside <pre>, which is kept as written.
    void Raw(char c) { m_out += c; }

private:
    std::string& m_out;
    bool m_bSpace = false;
};

} // namespace

std::string HtmlToText(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    CTextWriter writer(out);
    bool bPre = false;
    // While non-empty, all text and every tag except this name's closing tag are dropped.
    std::string_view skipUntil; // the closing tag of script, style or head
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            // An unterminated comment swallows the rest of the input.
            if (html.substr(i, 4) == "<!--") {
                const size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const size_t end = html.find('>', i + 1);
            if (end == std::string_view::npos) { // not a tag after all
                writer.Text("<");
                ++i;
                continue;
            }
            std::string_view tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            const bool bClosing = !tag.empty() && tag[0] == '/';
            if (bClosing) tag.remove_prefix(1);
            size_t nameEnd = 0;
            // The name stops at a blank or "/", so "<br/>" and "<br />" both give "br".
            while (nameEnd < tag.size() && !IsSpace(tag[nameEnd]) && tag[nameEnd] != '/')
                ++nameEnd;
            const std::string_view name = tag.substr(0, nameEnd);
            if (!skipUntil.empty()) {
                if (bClosing && NameIs(name, skipUntil)) skipUntil = {};
                continue;
            }
            if (!bClosing && (NameIs(name, "script") || NameIs(name, "style"))) {
                // Their text may hold "<" and ">": only their closing tag ends them.
                i = FindClosingTag(html, i, NameIs(name, "script") ? "script" : "style");
                continue;
            }
            if (!bClosing && NameIs(name, "head")) {
                skipUntil = "head";
                continue;
            }
            // Nesting is not counted: any </pre> turns the preserving mode off.
            if (NameIs(name, "pre")) bPre = !bClosing;
            if (NameIs(name, "br"))
                writer.Break();
            else if (IsBlockTag(name))
                writer.LineEnd();
            else if (NameIs(name, "td") || NameIs(name, "th"))
                writer.Space();
            continue;
        }
        if (!skipUntil.empty()) {
            ++i;
            continue;
        }
        // Outside <pre> a blank, tab or line end only separates words; inside it CR is dropped, so
        // CR LF becomes LF.
        if (IsSpace(c)) {
            if (bPre) {
                if (c != '\r') writer.Raw(c);
            } else {
                writer.Space();
            }
            ++i;
            continue;
        }
        if (c == '&') {
            uint32_t cp = 0;
            size_t length = 0;
            if (ReadEntity(html, i, cp, length)) {
                char buf[4];
                // The length is the end that utf8::Put returns minus buf; four bytes hold any code
                // point up to 0x10FFFF.
                writer.Text(std::string_view(buf, static_cast<size_t>(utf8::Put(buf, cp) - buf)));
                i += length;
                continue;
            }
        }
        // Copies a word up to the next tag, entity or blank. An "&" that was no entity starts the
        // word, so "&foo;" is kept as written.
        size_t j = i + 1;
        while (j < html.size() && html[j] != '<' && html[j] != '&' && !IsSpace(html[j]))
            ++j;
        writer.Text(html.substr(i, j - i));
        i = j;
    }
    // The text ends with a line end unless it is empty.
    writer.LineEnd();
    return out;
}
