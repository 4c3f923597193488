// Drives and per-drive current directories over POSIX, for parse_filename. Drive C: is the root
// of the file system and the only drive; its current directory is the process's working
// directory written with backslashes. Other drive letters do not exist, so a query for one falls
// back to the current drive, as it would on Windows.
#pragma once

#include <cstddef>

namespace tolva::drive {

constexpr int kDriveC = 3; // drive numbers count from 1 for A:

// The longest current directory a query returns, without its trailing backslash.
constexpr size_t kMaxDirectory = 255;

int current_drive();

// Makes drive current; false and nothing changes when the drive does not exist.
bool set_current_drive(int drive);

// The drive letter of a drive number.
constexpr char letter(int drive) {
    return static_cast<char>('A' + drive - 1);
}

// Writes the current directory of drive (a letter, either case) with exactly one trailing
// backslash into out (room for kMaxDirectory + 2 bytes). The current drive is made current only
// for the query. False when the directory cannot be read or is longer than kMaxDirectory.
bool directory_of(char drive_letter, char* out);

// Looks up a Windows path (drive letter optional, backslash separators, wildcards "?" and "*" in
// its last component) and gives the attribute byte of the first matching entry: 0x10 directory,
// 0x20 anything else, plus 0x01 when the owner-write bit is clear. Entries whose name starts with
// "." are hidden and never found; "*.*" matches every name. -1 when nothing matches.
int look_up(const char* path);

} // namespace tolva::drive
