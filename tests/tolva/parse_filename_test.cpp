// parse_filename over a real temporary tree, which becomes the working directory (drive C:'s
// current directory) for each test.
#include "tolva.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The Windows form of a native absolute path: drive C: is the root.
std::string windows(const std::string& native) {
    std::string out = "C:" + native;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

struct Outcome {
    int result;
    std::string directory, name, specification;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << o.result << " " << testing::PrintToString(o.directory) << " "
              << testing::PrintToString(o.name);
}

const char kUntouched[] = "untouched";

Outcome run(std::string specification) {
    char directory[1024] = "untouched", name[512] = "untouched";
    const int result = parse_filename(directory, name, specification.data());
    return {result, directory, name, specification.c_str()};
}

class ParseFilename : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vux-parse-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        char resolved[PATH_MAX];
        ASSERT_NE(realpath(pattern.c_str(), resolved), nullptr);
        m_root = resolved;
        std::ofstream(m_root + "/a.txt") << "a";
        std::ofstream(m_root + "/.hidden") << "h";
        std::ofstream(m_root + "/\x95\x5C.txt") << "sjis"; // a name with a 0x5C trail byte
        fs::create_directory(m_root + "/docs");
        std::ofstream(m_root + "/docs/inner.txt") << "i";
        fs::create_directory(m_root + "/\x83\x5C"); // a folder whose name ends in 0x5C
        fs::create_directory(m_root + "/ro");
        ASSERT_EQ(chmod((m_root + "/ro").c_str(), 0555), 0);
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_saved_cwd = cwd;
        ASSERT_EQ(chdir(m_root.c_str()), 0);
    }

    void TearDown() override {
        EXPECT_EQ(chdir(m_saved_cwd.c_str()), 0);
        chmod((m_root + "/ro").c_str(), 0755);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Replaces "<R>" by the Windows form of the tree's root.
    std::string expand(std::string text) const {
        const std::string root = windows(m_root);
        for (size_t at; (at = text.find("<R>")) != std::string::npos;)
            text.replace(at, 3, root);
        return text;
    }

    std::string m_root, m_saved_cwd;
};

struct Case {
    const char* specification;
    int result;
    const char* directory; // kUntouched when the output must not be written
    const char* name;
};

const Case kCases[] = {
    {"", 0, "<R>\\", "*.*"},
    {"c:", 0, "<R>\\", "*.*"},
    {"C:", 0, "<R>\\", "*.*"},
    {"D:", 0, "<R>\\", "*.*"}, // no other drive: the current one
    {"C:A", 0, "<R>\\", "A"},
    {"C:sub\\x", 0, "<R>\\", "sub\\x"}, // taken as it stands
    {"a.txt", 0, "<R>\\", "a.txt"},     // a bare name is not looked up
    {"nothing-here", 0, "<R>\\", "nothing-here"},
    {"AB:C", 0, "<R>\\", "AB:C"},                         // a ":" elsewhere makes no drive
    {"\x95\x5C.txt", 0, "<R>\\", "\x95\x5C.txt"},         // 0x5C trail byte: still no directory part
    {"\x82\x81\x82\x9A", 0, "<R>\\", "\x82\x60\x82\x79"}, // full-width small letters become capitals
    {"C:\\DOCS\\A*.TXT", 0, "C:\\DOCS\\", "A*.TXT"},      // wildcards: no look-up
    {"C:\\DOCS\\", 0, "C:\\DOCS\\", "*.*"},
    {"docs\\", 0, "<R>\\docs\\", "*.*"},  // no leading backslash: the current directory
    {"\\docs\\", 0, "C:\\docs\\", "*.*"}, // a leading backslash: the root
    {"<R>\\docs", 0, "<R>\\docs\\", "*.*"},
    {"<R>\\a.txt", 0, "<R>\\", "a.txt"},
    {"<R>\\ro", 0, "<R>\\", "ro"},                  // a read-only folder counts as a file
    {"<R>\\\x83\x5C", 0, "<R>\\\x83\x5C\\", "*.*"}, // ends in 0x5C, but not in a separator
    {"<R>\\\x95\x5C.txt", 0, "<R>\\", "\x95\x5C.txt"},
    {"<R>\\*.txt", 0, "<R>\\", "*.txt"},
    {"docs\\inner.txt", 0, "docs\\", "inner.txt"}, // looked up in the current directory
    {"<R>\\.hidden", 1, kUntouched, kUntouched},   // hidden entries are never found
    {"<R>\\missing", 1, kUntouched, kUntouched},
    {"<R>\\docs\\missing.txt", 1, kUntouched, kUntouched},
    {"docs\\a.txt", 1, kUntouched, kUntouched},
};

TEST_F(ParseFilename, Cases) {
    for (const auto& c : kCases) {
        const std::string specification = expand(c.specification);
        SCOPED_TRACE(testing::PrintToString(specification));
        const Outcome got = run(specification);
        EXPECT_EQ(got.result, c.result);
        EXPECT_EQ(got.directory, expand(c.directory));
        EXPECT_EQ(got.name, c.name);
    }
}

TEST_F(ParseFilename, OtherDriveLettersLookUpOnTheCurrentDrive) {
    std::string specification = expand("<R>\\a.txt");
    specification[0] = 'D';
    std::string directory = expand("<R>\\");
    directory[0] = 'D';
    EXPECT_EQ(run(specification), (Outcome{0, directory, "a.txt", specification}));
}

TEST_F(ParseFilename, BackslashAndANameIsLookedUpInTheRoot) {
    // The first component of the tree's path is an entry of the root.
    const std::string top = m_root.substr(1, m_root.find('/', 1) - 1);
    struct stat st;
    ASSERT_EQ(stat(("/" + top).c_str(), &st), 0);
    if (!(st.st_mode & S_IWUSR)) GTEST_SKIP() << "/" << top << " is read-only and would count as a file";
    EXPECT_EQ(run("\\" + top), (Outcome{0, "C:\\" + top + "\\", "*.*", "\\" + top}));
    // Not found: the directory has been written, the name has not.
    EXPECT_EQ(run("\\vux-no-such-entry-here"), (Outcome{1, "C:\\", kUntouched, "\\vux-no-such-entry-here"}));
}

TEST_F(ParseFilename, RootAsCurrentDirectory) {
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(run(""), (Outcome{0, "C:\\", "*.*", ""}));
    EXPECT_EQ(run("docs\\"), (Outcome{0, "C:\\docs\\", "*.*", "docs\\"}));
}

TEST_F(ParseFilename, CurrentDirectoryOfMoreThan255Bytes) {
    // "C:" and the path: exactly 255 bytes fits, 256 does not.
    const size_t component = 253 - m_root.size() - 1;
    ASSERT_GT(component, 0u);
    ASSERT_LT(component, 250u);
    const std::string fits = m_root + "/" + std::string(component, 'f');
    const std::string too_long = m_root + "/" + std::string(component + 1, 'l');
    fs::create_directory(fits);
    fs::create_directory(too_long);

    ASSERT_EQ(chdir(fits.c_str()), 0);
    EXPECT_EQ(windows(fits).size(), 255u);
    EXPECT_EQ(run(""), (Outcome{0, windows(fits) + "\\", "*.*", ""}));

    ASSERT_EQ(chdir(too_long.c_str()), 0);
    for (const char* specification : {"", "x", "C:", "C:x", "docs\\"}) {
        SCOPED_TRACE(specification);
        EXPECT_EQ(run(specification), (Outcome{1, kUntouched, kUntouched, specification}));
    }
    // What does not need the current directory still works.
    EXPECT_EQ(run("\\docs\\"), (Outcome{0, "C:\\docs\\", "*.*", "\\docs\\"}));
    EXPECT_EQ(run("C:\\x\\y*"), (Outcome{0, "C:\\x\\", "y*", "C:\\x\\y*"}));
}

TEST_F(ParseFilename, SpecificationIsChangedInPlace) {
    const Outcome got = run("docs\\\x82\x81.txt");
    EXPECT_EQ(got.specification, "docs\\\x82\x60.txt");
    EXPECT_EQ(got.result, 1);
}

} // namespace
