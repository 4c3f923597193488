#include "HeaderBlock.h"

#include "AsciiText.h"

namespace {

using ascii::IsBlank;

// The length of a field name at the start of the line followed by a colon (blanks allowed before
// it), or 0 when the line starts no field.
size_t FieldNameLength(std::string_view line, size_t& colon) {
    size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == ':' || c <= 0x20 || c >= 0x7F) break;
        ++i;
    }
    if (i == 0) return 0;
    size_t j = i;
    while (j < line.size() && IsBlank(line[j]))
        ++j;
    if (j >= line.size() || line[j] != ':') return 0;
    colon = j;
    return i;
}

} // namespace

CHeaderBlock::CHeaderBlock(std::string_view message) {
    size_t pos = 0;
    const size_t firstLf = message.find('\n');
    if (firstLf != std::string_view::npos)
        m_lineEnd = firstLf > 0 && message[firstLf - 1] == '\r' ? message.substr(firstLf - 1, 2)
                                                                : message.substr(firstLf, 1);
    if (message.starts_with("From ")) pos = firstLf == std::string_view::npos ? message.size() : firstLf + 1;
    while (pos < message.size()) {
        const size_t lf = message.find('\n', pos);
        const size_t next = lf == std::string_view::npos ? message.size() : lf + 1;
        std::string_view line =
            message.substr(pos, (lf == std::string_view::npos ? message.size() : lf) - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            pos = next; // the blank line that ends the fields
            break;
        }
        if (IsBlank(line[0]) && !m_fields.empty()) {
            // A continuation line: the field's value grows to its end.
            CHeaderField& field = m_fields.back();
            field.value = message.substr(static_cast<size_t>(field.value.data() - message.data()),
                                         static_cast<size_t>(line.data() + line.size() - field.value.data()));
            pos = next;
            continue;
        }
        size_t colon = 0;
        const size_t nameLength = FieldNameLength(line, colon);
        if (nameLength == 0) break; // no field: the body starts here
        m_fields.push_back({line.substr(0, nameLength), line.substr(colon + 1)});
        pos = next;
    }
    m_body = message.substr(pos < message.size() ? pos : message.size());
}

std::optional<std::string_view> CHeaderBlock::Find(std::string_view name) const {
    for (const CHeaderField& field : m_fields)
        if (ascii::SameName(field.name, name)) return field.value;
    return std::nullopt;
}

std::string Unfold(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    size_t i = 0;
    while (i < value.size()) {
        const char c = value[i];
        if (c != '\r' && c != '\n') {
            out += c;
            ++i;
            continue;
        }
        // A fold: the blanks before it and after it, with the line break, become one space.
        while (!out.empty() && IsBlank(out.back()))
            out.pop_back();
        while (i < value.size() && (value[i] == '\r' || value[i] == '\n' || IsBlank(value[i])))
            ++i;
        out += ' ';
    }
    size_t begin = 0;
    while (begin < out.size() && IsBlank(out[begin]))
        ++begin;
    size_t end = out.size();
    while (end > begin && IsBlank(out[end - 1]))
        --end;
    return out.substr(begin, end - begin);
}
