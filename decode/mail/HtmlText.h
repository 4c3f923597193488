// An HTML part shown as text: tags removed, entities decoded, blocks on lines of their own.
#pragma once

#include <string>
#include <string_view>

// Converts decoded HTML (UTF-8) to plain text with LF line ends. Runs of blanks and line breaks
// become one space outside <pre>; <br>, paragraphs, headings, list items, table rows and divisions
// end a line; script, style and the head are left out. An entity that is not known stays as it is.
std::string HtmlToText(std::string_view html);
