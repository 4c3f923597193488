// The two tokenizers with their process-wide continuations: mbstrtok over a set of delimiter
// characters, strword over English words.
#include "tolva.h"
#include "byte_classes.h"
#include "word_scan.h"

using namespace tolva;

namespace {

char* g_token_next = nullptr; // where mbstrtok resumes
char* g_word_next = nullptr;  // where strword resumes

// Whether the character of `length` bytes at ch is one of the characters of set.
bool in_set(const unsigned char* ch, int length, const unsigned char* set) {
    for (const unsigned char* d = set; *d != 0;) {
        const int dl = char_length(d);
        if (dl == length && d[0] == ch[0] && (length == 1 || d[1] == ch[1])) return true;
        d += dl;
    }
    return false;
}

} // namespace

extern "C" char* mbstrtok(char* string, const char* delimiters) {
    const unsigned char* set = bytes(delimiters);
    unsigned char* p = bytes(string ? string : g_token_next);
    if (!p) return nullptr;
    while (*p != 0 && in_set(p, char_length(p), set))
        p += char_length(p);
    if (*p == 0 || (is_lead(p[0]) && p[1] == 0)) {
        g_token_next = nullptr;
        return nullptr;
    }
    unsigned char* token = p;
    while (*p != 0) {
        const int length = char_length(p);
        if (in_set(p, length, set)) {
            p[0] = 0;
            if (length == 2) p[1] = 0;
            g_token_next = reinterpret_cast<char*>(p + length);
            return reinterpret_cast<char*>(token);
        }
        p += length;
    }
    g_token_next = nullptr;
    return reinterpret_cast<char*>(token);
}

char* tolva::next_word(char* text, char*& continuation) {
    unsigned char* p;
    if (!text || *text == 0) {
        p = bytes(continuation);
        if (!p || *p == 0) {
            continuation = nullptr;
            return nullptr;
        }
    } else {
        p = bytes(text);
    }
    while (*p != 0 && is_separator(*p))
        ++p;
    if (*p == 0) {
        continuation = nullptr;
        return nullptr;
    }
    unsigned char* word = p; // not a separator, so p[-1] below always lies inside the word
    for (;;) {
        const unsigned char c = *p;
        if (c == 0 || (is_lead(c) && p[1] == 0)) {
            continuation = nullptr;
            return reinterpret_cast<char*>(word);
        }
        if (is_lead(c)) {
            p += 2;
            continue;
        }
        if (is_separator(c)) {
            // don't, 3.14, 1,000 and 10 000 stay one word.
            const bool joins =
                (c == '\'' && is_alpha(p[-1]) && is_alpha(p[1])) || (is_digit(p[-1]) && is_digit(p[1]));
            if (!joins) {
                *p = 0;
                continuation = reinterpret_cast<char*>(p[1] == 0 ? p : p + 1);
                return reinterpret_cast<char*>(word);
            }
        }
        ++p;
    }
}

void tolva::end_word_scan() {
    g_word_next = nullptr;
}

extern "C" char* strword(char* text) {
    return next_word(text, g_word_next);
}
