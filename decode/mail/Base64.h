// Base64 as mail carries it, read forgivingly: line breaks, blanks and any other byte outside the
// alphabet are skipped, padding may be missing, and a padded quantum may be followed by more.
#pragma once

#include <string>
#include <string_view>

// Writes the decoded bytes to out, which has room for Base64DecodedBound(in.size()) bytes; returns
// how many it wrote. `skipped` counts the input bytes that were skipped (neither alphabet nor
// padding; line ends and blanks not counted).
size_t DecodeBase64(std::string_view in, char* out, size_t& skipped);
constexpr size_t Base64DecodedBound(size_t size) noexcept {
    return size / 4 * 3 + 3;
}

// The same, appended to a string; returns the bytes skipped.
size_t DecodeBase64(std::string_view in, std::string& out);
