// parse_filename: a file specification as a user types it becomes a directory (with a trailing
// backslash) and a name pattern for a listing, over the drive layer.
//
// A leading backslash means the root of the current drive and a name without one the current
// directory, as paths mean on Windows: "\DOCS\" is C:\DOCS\, "DOCS\" is the current directory's
// DOCS, and "\NAME" is looked up in the root.
#include "tolva.h"
#include "byte_classes.h"
#include "drive_layer.h"

#include <cstring>

using namespace tolva;

namespace {

// Full-width small letters (0x8281-0x829A) become full-width capitals, in place.
void upcase_fullwidth(unsigned char* s) {
    while (*s != 0) {
        const int length = char_length(s);
        if (length == 2 && s[0] == 0x82 && s[1] >= 0x81 && s[1] <= 0x9A)
            s[1] = static_cast<unsigned char>(s[1] - 0x21);
        s += length;
    }
}

// Offset of the last backslash that stands as a character of its own, or -1.
long last_separator(const unsigned char* s) {
    long last = -1;
    for (long pos = 0; s[pos] != 0; pos += char_length(s + pos))
        if (s[pos] == '\\') last = pos;
    return last;
}

void copy_text(char* out, const char* from, size_t count) {
    std::memcpy(out, from, count);
    out[count] = 0;
}

} // namespace

extern "C" int parse_filename(char* directory, char* name, char* specification) {
    unsigned char* s = bytes(specification);
    char current[drive::kMaxDirectory + 2];
    const char current_letter = drive::letter(drive::current_drive());

    if (s[0] == 0) {
        if (!drive::directory_of(current_letter, current)) return 1;
        std::strcpy(directory, current);
        std::strcpy(name, "*.*");
        return 0;
    }
    upcase_fullwidth(s);
    const size_t length = std::strlen(specification);
    const bool has_drive = is_alpha(s[0]) && s[1] == ':';

    if (has_drive && (length == 2 || s[2] != '\\')) {
        // "X:" alone lists the drive's directory; "X:NAME" is a name in it, taken as it stands.
        if (!drive::directory_of(static_cast<char>(s[0]), current)) return 1;
        std::strcpy(directory, current);
        std::strcpy(name, length == 2 ? "*.*" : specification + 2);
        return 0;
    }

    const long last = last_separator(s);
    if (last < 0) {
        // No directory part (a ":" elsewhere, as in "AB:C", makes no drive): a name in the
        // current directory, not looked up.
        if (!drive::directory_of(current_letter, current)) return 1;
        std::strcpy(directory, current);
        std::strcpy(name, specification);
        return 0;
    }

    if (last == 0 && s[1] != ':') {
        // "\NAME": looked up in the root of the current drive.
        const char* rest = specification + 1;
        directory[0] = current_letter;
        std::strcpy(directory + 1, ":\\");
        const int attr = drive::look_up(specification);
        if (attr < 0) return 1;
        if (attr == 0x10) {
            std::strcat(directory, rest);
            std::strcat(directory, "\\");
            std::strcpy(name, "*.*");
        } else {
            std::strcpy(name, rest);
        }
        return 0;
    }

    if (static_cast<size_t>(last) == length - 1) {
        // A directory named as such: nothing is looked up.
        if (s[1] == ':') {
            std::strcpy(directory, specification);
        } else if (s[0] == '\\') {
            directory[0] = current_letter;
            directory[1] = ':';
            std::strcpy(directory + 2, specification);
        } else {
            if (!drive::directory_of(current_letter, current)) return 1;
            std::strcpy(directory, current);
            std::strcat(directory, specification);
        }
        std::strcpy(name, "*.*");
        return 0;
    }

    const char* name_part = specification + last + 1;
    if (std::strpbrk(name_part, "?*")) {
        copy_text(directory, specification, static_cast<size_t>(last) + 1);
        std::strcpy(name, name_part);
        return 0;
    }
    const int attr = drive::look_up(specification);
    if (attr < 0) return 1;
    if (attr == 0x10) {
        std::strcpy(directory, specification);
        std::strcat(directory, "\\");
        std::strcpy(name, "*.*");
    } else {
        copy_text(directory, specification, static_cast<size_t>(last) + 1);
        std::strcpy(name, name_part);
    }
    return 0;
}
