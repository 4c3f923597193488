// GetFilename, GetDirectory and GetExtension: paths split by their text alone.
#include "tolva.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Split = void (*)(const char*, char*);

std::string split(Split fn, const std::string& path) {
    std::vector<char> out(path.size() + 1, '#');
    fn(path.c_str(), out.data());
    return std::string(out.data());
}

// The output may be the path's own buffer.
std::string split_in_place(Split fn, const std::string& path) {
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    fn(buffer.data(), buffer.data());
    return std::string(buffer.data());
}

struct Case {
    std::string path, filename, directory, extension;
};

const Case kCases[] = {
    {"c:\\\x95\x5C\\a.txt", "A.TXT", "C:\\\x95\x5C\\", "TXT"}, // 0x955C keeps its 0x5C
    {"C:\\\x95\x5C", "\x95\x5C", "C:\\", ""},
    {"C:\\\x83\x5C\x83\x74\x83\x67.doc", "\x83\x5C\x83\x74\x83\x67.DOC", "C:\\", "DOC"},
    {"README.TXT", "README.TXT", "", "TXT"},
    {"archive.tar.gz", "ARCHIVE.TAR.GZ", "", "GZ"},
    {"dir\\.profile", ".PROFILE", "DIR\\", ""},
    {"name.", "NAME.", "", ""},
    {"noext", "NOEXT", "", ""},
    {"dir.d\\noext", "NOEXT", "DIR.D\\", ""}, // a dot in the directory is no extension
    {"a\\b\\", "", "A\\B\\", ""},
    {"\\", "", "\\", ""},
    {"\x82\x61x.y", "\x82\x61X.Y", "", "Y"}, // a trail byte with the value of "a" stays
    {"x\\\x82", "\x82", "X\\", ""},          // a lead byte before the terminator
    {"", "", "", ""},
};

TEST(PathSplit, FilenameDirectoryExtension) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(split(GetFilename, c.path), c.filename);
        EXPECT_EQ(split(GetDirectory, c.path), c.directory);
        EXPECT_EQ(split(GetExtension, c.path), c.extension);
        EXPECT_EQ(split_in_place(GetFilename, c.path), c.filename);
        EXPECT_EQ(split_in_place(GetDirectory, c.path), c.directory);
        EXPECT_EQ(split_in_place(GetExtension, c.path), c.extension);
    }
}

TEST(PathSplit, PathsLongerThanAnyWorkBuffer) {
    const std::string folder(5000, 'd');
    const std::string path = folder + "\\\x95\x5C"
                                      "file.txt";
    EXPECT_EQ(split(GetFilename, path), "\x95\x5C"
                                        "FILE.TXT");
    EXPECT_EQ(split(GetDirectory, path), std::string(5000, 'D') + "\\");
    EXPECT_EQ(split(GetExtension, path), "TXT");
}

} // namespace
