/*
 * Parses a structured field value into a lower-cased head and named parameters. SplitParams cuts
 * at unquoted semicolons and unquotes the values; the constructor then groups parameters by
 * lower-cased name, orders RFC 2231 sections by number, and joins them. The charset comes from the
 * first extended section, and extended sections are percent-decoded. Raw and Text return the first
 * parameter whose name matches in any case; Text turns its bytes into UTF-8 by label for the
 * extended form, or by header-text decoding otherwise.
 */
#include "ContentField.h"

#include "AsciiText.h"
#include "HeaderText.h"

#include <algorithm>
#include <map>

namespace {

using ascii::Lower;
using ascii::Trim;

// %XX of an extended value; a "%" that starts no escape stays.
std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs two more bytes after the "%", so a "%4" at the end is copied unchanged.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int high = ascii::HexDigit(s[i + 1]), low = ascii::HexDigit(s[i + 2]);
            if (high >= 0 && low >= 0) {
                // "%4a" becomes the byte 0x4A.
                out += static_cast<char>(high << 4 | low);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Splits at ";" outside quoted strings; a quoted string loses its quotes and backslashes.
struct RawParam {
    std::string_view name;
    std::string value;
};

std::vector<RawParam> SplitParams(std::string_view s, std::string_view& head) {
    std::vector<RawParam> params;
    size_t i = 0;
    const auto skipToSemicolon = [&] {
        bool bQuoted = false;
        for (; i < s.size(); ++i) {
            if (s[i] == '"') bQuoted = !bQuoted;
            // Inside quotes, a backslash steps over the next byte, so an escaped quote or
            // semicolon neither toggles quoting nor splits.
            if (s[i] == '\\' && bQuoted)
                ++i;
            else if (s[i] == ';' && !bQuoted)
                break;
        }
    };
    skipToSemicolon();
    head = Trim(s.substr(0, i));
    while (i < s.size()) {
        ++i; // the ";"
        const size_t start = i;
        // This "=" may lie in a later parameter; the check against i below rejects that case.
        const size_t eq = s.find('=', start);
        skipToSemicolon();
        if (eq == std::string_view::npos || eq >= i) continue; // no value: ignored
        RawParam param{Trim(s.substr(start, eq - start)), {}};
        std::string_view value = Trim(s.substr(eq + 1, i - eq - 1));
        if (value.size() >= 2 && value.front() == '"') {
            // An unclosed quote keeps everything after the opening quote.
            const size_t close = value.back() == '"' ? value.size() - 1 : value.size();
            for (size_t k = 1; k < close; ++k) {
                // A backslash just before the closing quote has nothing to escape and is kept.
                if (value[k] == '\\' && k + 1 < close) ++k;
                param.value += value[k];
            }
        } else {
            param.value = std::string(value);
        }
        if (!param.name.empty()) params.push_back(std::move(param));
    }
    return params;
}

} // namespace

CContentField::CContentField(std::string_view value) {
    std::string_view head;
    const std::vector<RawParam> raw = SplitParams(value, head);
    // A comment after the value ("text/plain (a note)") is no part of it.
    if (const size_t paren = head.find('('); paren != std::string_view::npos)
        head = Trim(head.substr(0, paren));
    m_value = Lower(head);

    // RFC 2231: name*=, name*0=, name*0*=, name*1*=, ... joined in section order as bytes.
    struct Sections {
        // The map orders sections numerically (10 after 9), and emplace keeps the first of any
        // duplicate section.
        std::map<int, std::pair<std::string, bool>> parts; // section -> (value, extended)
        std::string plain;                                 // the name= form
        bool bPlain = false;
    };
    std::vector<std::pair<std::string, Sections>> byName;
    for (const RawParam& p : raw) {
        std::string name = Lower(p.name);
        int section = -1;
        bool bExtended = false;
        // "title*1*" is extended section 1, "title*" is extended section 0, "title*2" is plain
        // section 2. A non-numeric or over-long suffix such as "title*x" drops the parameter; with
        // at most four digits, stoi cannot overflow.
        if (!name.empty() && name.back() == '*') {
            bExtended = true;
            name.pop_back();
        }
        if (const size_t star = name.find('*'); star != std::string::npos) {
            const std::string digits = name.substr(star + 1);
            if (digits.empty() || digits.size() > 4 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            section = std::stoi(digits);
            name.resize(star);
        } else if (bExtended) {
            section = 0;
        }
        // A vector keeps the names in the order they first appear.
        auto it = std::find_if(byName.begin(), byName.end(), [&](const auto& e) { return e.first == name; });
        if (it == byName.end()) it = byName.insert(byName.end(), {name, Sections{}});
        if (section < 0) {
            // With a repeated plain form, the first value wins.
            if (!it->second.bPlain) it->second.plain = p.value;
            it->second.bPlain = true;
        } else {
            it->second.parts.emplace(section, std::make_pair(p.value, bExtended));
        }
    }
    for (auto& [name, sections] : byName) {
        Param param;
        param.name = name;
        // When sections exist, they take precedence over any plain name= value.
        if (sections.parts.empty()) {
            param.bytes = sections.plain;
        } else {
            bool bFirst = true;
            for (auto& [section, part] : sections.parts) {
                std::string_view text = part.first;
                // Only the first section present may carry charset'language'. Without two quotes,
                // the whole text is percent-decoded and the charset stays empty.
                if (part.second && bFirst) {
                    // charset'language'value
                    const size_t q1 = text.find('\'');
                    const size_t q2 = q1 == std::string_view::npos ? q1 : text.find('\'', q1 + 1);
                    if (q2 != std::string_view::npos) {
                        param.charset = std::string(text.substr(0, q1));
                        text = text.substr(q2 + 1);
                    }
                }
                param.bytes += part.second ? PercentDecode(text) : std::string(text);
                // One extended section makes the whole parameter extended.
                param.bExtended = param.bExtended || part.second;
                bFirst = false;
            }
        }
        m_params.push_back(std::move(param));
    }
}

const CContentField::Param* CContentField::FindParam(std::string_view name) const {
    for (const Param& p : m_params)
        if (ascii::SameName(p.name, name)) return &p;
    return nullptr;
}

std::optional<std::string> CContentField::Raw(std::string_view name) const {
    const Param* p = FindParam(name);
    if (!p) return std::nullopt;
    return p->bytes;
}

std::optional<std::string> CContentField::Text(std::string_view name) const {
    const Param* p = FindParam(name);
    if (!p) return std::nullopt;
    if (p->bExtended) return DecodeLabelledBytes(p->bytes, p->charset);
    return DecodeHeaderText(p->bytes);
}
