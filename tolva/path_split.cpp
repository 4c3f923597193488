// GetFilename, GetDirectory, GetExtension: Windows paths taken apart by their text alone. The
// separator is the backslash; a 0x5C that is the trail byte of a double-byte character is not one.
// No work buffer: a path of any length is split where it stands.
#include "tolva.h"
#include "byte_classes.h"
#include "path_text.h"

#include <cstring>

using namespace tolva;

size_t tolva::name_start(const unsigned char* path) {
    size_t pos = 0, start = 0;
    while (path[pos] != 0) {
        if (path[pos] == '\\') start = pos + 1;
        pos += static_cast<size_t>(char_length(path + pos));
    }
    return start;
}

void tolva::copy_upper(const unsigned char* from, size_t count, unsigned char* out) {
    // Forward, byte by byte: out may be the path itself, at or before from.
    size_t i = 0;
    while (i < count) {
        const unsigned char c = from[i];
        if (is_lead(c) && i + 1 < count) {
            out[i] = c;
            out[i + 1] = from[i + 1];
            i += 2;
            continue;
        }
        out[i] = is_lower(c) ? static_cast<unsigned char>(c - 0x20) : c;
        ++i;
    }
    out[count] = 0;
}

extern "C" void GetFilename(const char* path, char* output) {
    const unsigned char* p = bytes(path);
    const size_t start = name_start(p);
    copy_upper(p + start, std::strlen(path + start), bytes(output));
}

extern "C" void GetDirectory(const char* path, char* output) {
    const unsigned char* p = bytes(path);
    copy_upper(p, name_start(p), bytes(output));
}

extern "C" void GetExtension(const char* path, char* output) {
    const unsigned char* name = bytes(path) + name_start(bytes(path));
    // A dot is never part of a double-byte character, so the last one can be found byte-wise.
    const auto* dot =
        reinterpret_cast<const unsigned char*>(std::strrchr(reinterpret_cast<const char*>(name), '.'));
    if (!dot || name[0] == '.') {
        output[0] = 0;
        return;
    }
    copy_upper(dot + 1, std::strlen(reinterpret_cast<const char*>(dot + 1)), bytes(output));
}
