// The routines that look at English words and clause boundaries around a position: getSF,
// gettoken, wordcheck and Rekkc. The work copies have fixed sizes; longer texts are refused.
#include "tolva.h"
#include "byte_classes.h"
#include "word_scan.h"

#include <cstddef>
#include <cstring>

using namespace tolva;

namespace {

constexpr size_t kTokenWork = 1000;  // gettoken's work buffer
constexpr size_t kContextWork = 260; // Rekkc's work buffer

// Full-width capitals (0x8260-0x8279) become full-width small letters.
void fold_fullwidth(unsigned char* s) {
    while (*s != 0) {
        const int length = char_length(s);
        if (length == 2 && s[0] == 0x82 && s[1] >= 0x60 && s[1] <= 0x79)
            s[1] = static_cast<unsigned char>(s[1] + 0x21);
        s += length;
    }
}

// Reverses the characters of s (length bytes) into out; a double-byte character keeps its order.
void reverse_characters(const unsigned char* s, size_t length, unsigned char* out) {
    size_t pos = 0;
    while (pos < length) {
        const size_t l = static_cast<size_t>(char_length(s + pos));
        std::memcpy(out + length - pos - l, s + pos, l);
        pos += l;
    }
    out[length] = 0;
}

// The start of the character that holds byte pos of s, walking from the start as strword does.
size_t character_start(const unsigned char* s, size_t pos) {
    size_t p = 0;
    while (p < pos) {
        const size_t next = p + static_cast<size_t>(char_length(s + p));
        if (next > pos) break;
        p = next;
    }
    return p;
}

} // namespace

const char* tolva::clause_boundary(int mode, const char* text) {
    const char* best = text + std::strlen(text);
    auto take = [&best](const char* candidate) {
        if (candidate && candidate < best) best = candidate;
    };
    if (mode == 1) take(std::strstr(text, " | "));
    const char* question = std::strchr(text, '?');
    take(question ? question : std::strchr(text, '!'));
    // The first comma or dot candidate before those is the earliest boundary.
    for (const char* p = text; p < best; ++p) {
        if (*p == ',' && ((p > text && p[-1] == '"') || p[1] == '"')) return p;
        if (*p == '.' && ((mode == 0 && p[1] == '"') || (mode == 1 && (p - text < 2 || p[-2] != '.'))))
            return p;
    }
    return best;
}

extern "C" char* getSF(int mode, const char* text) {
    return const_cast<char*>(clause_boundary(mode, text));
}

// Every word that the result can be is a word, or a piece of a word, of the text scanned from its
// start, so the output never needs more room than the longest of those: forward scans begin on a
// character boundary, and the words before the offset are found forwards too (a byte-wise reversed
// scan would let a trail byte pass for a lead byte and swallow the separator after it).
extern "C" void gettoken(int count, int mode, int offset, int /*reserved*/, const char* text, char* output) {
    end_word_scan();
    output[0] = 0;
    const size_t length = strnlen(text, kTokenWork);
    if (length >= kTokenWork || offset < 0 || static_cast<size_t>(offset) > length) return;
    char work[kTokenWork];
    std::memcpy(work, text, length + 1);
    const unsigned char* w = bytes(work);

    // The anchor: the byte before the word that holds offset, or offset itself on a separator.
    size_t anchor = static_cast<size_t>(offset);
    while (anchor > 0 && (is_alnum(w[anchor]) || (w[anchor] == '\'' && is_alpha(w[anchor + 1]))))
        --anchor;

    char* continuation = nullptr;
    if (count >= 0) {
        const std::ptrdiff_t limit = // the last byte offset at which the word may start
            mode == 1 ? clause_boundary(0, work + offset) - work : static_cast<std::ptrdiff_t>(length) - 1;
        char* word = next_word(work + character_start(w, anchor), continuation);
        for (int i = 0; i < count && word; ++i)
            word = next_word(nullptr, continuation);
        if (word && word - work <= limit) std::strcpy(output, word);
        return;
    }

    // Backwards: the text up to the anchor, read from its end. The limit is the clause boundary of
    // the reversed text, which a word's last byte must not lie before.
    const size_t cut = anchor < length ? anchor + 1 : length;
    work[cut] = 0;
    size_t limit = cut; // in the reversed text: the last offset at which a word may start
    if (mode == 1) {
        char reversed[kTokenWork];
        for (size_t i = 0; i < cut; ++i)
            reversed[i] = work[cut - 1 - i];
        reversed[cut] = 0;
        limit = static_cast<size_t>(clause_boundary(1, reversed) - reversed);
    }
    char* words[kTokenWork / 2 + 1]; // words are separated, so at most one every two bytes
    size_t n = 0;
    for (char* word = next_word(work, continuation); word; word = next_word(nullptr, continuation))
        words[n++] = word;
    const auto back = static_cast<unsigned long long>(-static_cast<long long>(count));
    if (back > n) return;
    const char* word = words[n - back];
    const size_t end = static_cast<size_t>(word - work) + std::strlen(word);
    if (cut - end <= limit) std::strcpy(output, word);
}

int tolva::word_rejected(int mode, const char* text, int offset, int length) {
    const unsigned char before = offset > 0 ? static_cast<unsigned char>(text[offset - 1]) : 0;
    const unsigned char after = static_cast<unsigned char>(text[offset + length]);
    const bool word_before = is_alnum(before), word_after = is_alnum(after);
    const bool apostrophe = after == '\'', hyphen = after == '-';
    switch (mode) {
    case 0:
        return 0;
    case 1:
        return word_before || word_after;
    case 2:
        return word_before;
    case 3:
        return word_after;
    case 11:
        return word_before || word_after || apostrophe;
    case 13:
        return word_after || apostrophe;
    case 21:
        return word_before || word_after || hyphen;
    case 23:
        return word_after || hyphen;
    case 31:
        return word_before || word_after || apostrophe || hyphen;
    case 33:
        return word_after || apostrophe || hyphen;
    default:
        return 1;
    }
}

extern "C" int wordcheck(int mode, const char* text, int offset, int length) {
    if (offset < 0 || length < 0) return 1;
    const size_t end = static_cast<size_t>(offset) + static_cast<size_t>(length);
    if (strnlen(text, end) < end) return 1; // the byte after the match lies past the terminator
    return word_rejected(mode, text, offset, length);
}

extern "C" int Rekkc(int type, int fold, int mode, int word_offset, int word_length, const char* text,
                     const char* pattern) {
    const int found = type > 0 ? 0 : 1;
    const int not_found = 1 - found;
    bool forward, to_clause, whole_word = true;
    switch (type) {
    case 1:
        forward = true, to_clause = false;
        break;
    case 11:
        forward = true, to_clause = true;
        break;
    case 0:
        forward = true, to_clause = false, whole_word = false;
        break;
    case -9:
        forward = true, to_clause = true;
        break;
    case 2:
        forward = false, to_clause = false;
        break;
    case 12:
        forward = false, to_clause = true;
        break;
    case -1:
        forward = false, to_clause = false;
        break;
    case -10:
        forward = false, to_clause = true;
        break;
    default:
        return not_found;
    }
    const size_t length = strnlen(text, kContextWork);
    if (length >= kContextWork || word_offset < 0 || word_length < 0) return not_found;
    char work[kContextWork];
    std::memcpy(work, text, length + 1);
    if (fold == 1) fold_fullwidth(bytes(work));
    const size_t pattern_length = std::strlen(pattern);
    const int plen = static_cast<int>(pattern_length < kContextWork ? pattern_length : kContextWork);

    if (forward) {
        const long long start_offset = static_cast<long long>(word_offset) + word_length - 1;
        if (start_offset < 0 || start_offset > static_cast<long long>(length)) return not_found;
        const char* start = work + start_offset;
        const char* limit = to_clause ? clause_boundary(0, start) : work + length;
        for (const char* hit = std::strstr(start, pattern); hit && hit < limit;
             hit = std::strstr(hit + 1, pattern)) {
            if (!whole_word || word_rejected(mode, start, static_cast<int>(hit - start), plen) == 0)
                return found;
        }
        return not_found;
    }

    if (static_cast<size_t>(word_offset) >= length) return not_found;
    char reversed[kContextWork];
    reverse_characters(bytes(work), length, bytes(reversed));
    const char* start = reversed + (length - 1 - static_cast<size_t>(word_offset));
    const char* limit = to_clause ? clause_boundary(1, start) : reversed + length;
    for (const char* hit = std::strstr(start, pattern); hit && hit < limit;
         hit = std::strstr(hit + 1, pattern)) {
        const auto forward_offset = static_cast<int>(length - static_cast<size_t>(hit - reversed)) - plen;
        if (word_rejected(mode, work, forward_offset, plen) == 0) return found;
    }
    return not_found;
}
