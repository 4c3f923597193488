// The drive layer: drive C: only, mapped onto the POSIX file system.
#include "drive_layer.h"
#include "byte_classes.h"

#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolva::drive {

namespace {

constexpr int kAttrReadOnly = 0x01, kAttrDirectory = 0x10, kAttrArchive = 0x20;

// Whether the current directory can be asked for: C: is the only drive, so it always is current.
bool is_drive(int drive) {
    return drive == kDriveC;
}

int attributes_of(const struct stat& st) {
    int attr = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
    if (!(st.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
    return attr;
}

bool matches(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*.*") == 0) return true; // every name, with or without a dot
    // No escapes: a 0x5C in a Shift_JIS name is a trail byte, not a quoting backslash.
    return fnmatch(pattern, name, FNM_NOESCAPE) == 0;
}

} // namespace

int current_drive() {
    return kDriveC;
}

bool set_current_drive(int drive) {
    return is_drive(drive);
}

bool directory_of(char drive_letter, char* out) {
    const unsigned char u = static_cast<unsigned char>(drive_letter) & 0xDF;
    const int saved = current_drive();
    set_current_drive(u - 'A' + 1); // a drive that does not exist leaves the current one
    char cwd[PATH_MAX];
    const bool ok = getcwd(cwd, sizeof cwd) != nullptr && cwd[0] == '/';
    set_current_drive(saved);
    if (!ok) return false;
    // "C:" and the path with backslashes; the root already ends with one.
    const size_t length = 2 + std::strlen(cwd);
    if (length > kMaxDirectory) return false;
    out[0] = letter(current_drive());
    out[1] = ':';
    for (size_t i = 0; cwd[i] != 0; ++i)
        out[2 + i] = cwd[i] == '/' ? '\\' : cwd[i];
    size_t end = length;
    if (out[end - 1] != '\\') out[end++] = '\\';
    out[end] = 0;
    return true;
}

int look_up(const char* path) {
    const unsigned char* p = bytes(path);
    // Every drive is C:, the root: the letter goes, the rest is absolute or relative to the cwd.
    if (is_alpha(p[0]) && p[1] == ':') p += 2;
    char native[PATH_MAX];
    size_t n = 0, last_slash = SIZE_MAX;
    while (*p != 0) {
        const int length = char_length(p);
        if (n + static_cast<size_t>(length) >= sizeof native) return -1;
        if (length == 1 && *p == '\\') {
            last_slash = n;
            native[n++] = '/';
        } else {
            std::memcpy(native + n, p, static_cast<size_t>(length));
            n += static_cast<size_t>(length);
        }
        p += length;
    }
    native[n] = 0;
    const char* pattern = last_slash == SIZE_MAX ? native : native + last_slash + 1;
    if (*pattern == 0) return -1;
    char folder[PATH_MAX];
    if (last_slash == SIZE_MAX) {
        std::strcpy(folder, ".");
    } else {
        const size_t folder_length = last_slash == 0 ? 1 : last_slash;
        std::memcpy(folder, native, folder_length);
        folder[folder_length] = 0;
    }

    DIR* dir = opendir(folder);
    if (!dir) return -1;
    // Of several matches the first in byte order counts, so the answer does not depend on the
    // order of the listing.
    char best[NAME_MAX + 1] = "";
    int best_attr = -1;
    char full[PATH_MAX];
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' || !matches(pattern, name)) continue;
        if (best_attr >= 0 && std::strcmp(name, best) >= 0) continue;
        const size_t folder_length = std::strlen(folder), name_length = std::strlen(name);
        if (folder_length + 1 + name_length >= sizeof full) continue;
        std::memcpy(full, folder, folder_length);
        full[folder_length] = '/';
        std::memcpy(full + folder_length + 1, name, name_length + 1);
        struct stat st;
        if (stat(full, &st) != 0) continue; // a dangling link is not an entry that can be opened
        std::memcpy(best, name, name_length + 1);
        best_attr = attributes_of(st);
    }
    closedir(dir);
    return best_attr;
}

} // namespace tolva::drive
