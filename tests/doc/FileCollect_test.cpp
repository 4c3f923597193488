// The file-collecting helpers over a real temporary tree.
#include "FileCollect.h"

#include "ExStringList.h"
#include "PumpMessage.h"
#include "StringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Paths = std::vector<std::string>;

// Counts calls to the message pump. SetUp installs CountPump and then zeroes this counter, so
// tests read only the calls made by the collector under test.
int g_pumps = 0;
void CountPump() {
    ++g_pumps;
}

// Reads the list from head to tail through its POSITION cursor and keeps that order, which
// DepthFirst relies on.
template <class List> Paths Contents(const List& list) {
    Paths out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.emplace_back(list.GetNext(pos).GetString());
    return out;
}

// Takes its argument by value and sorts the copy, so order-free comparisons leave the caller's
// list in walk order.
Paths Sorted(Paths paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Depth first: the files below any folder follow one another without a file from elsewhere.
bool DepthFirst(const Paths& paths) {
    for (const std::string& p : paths) {
        // Every prefix that ends in a slash is treated as a folder. Starting at index 1 skips the
        // leading slash of an absolute path. For example, "/t/sub/d.txt" yields "/t/" and
        // "/t/sub/".
        for (size_t slash = p.find('/', 1); slash != std::string::npos; slash = p.find('/', slash + 1)) {
            const std::string folder = p.substr(0, slash + 1);
            auto inside = [&](const std::string& q) { return q.compare(0, folder.size(), folder) == 0; };
            const auto first = std::find_if(paths.begin(), paths.end(), inside);
            // The reverse find's base() points one past the last path inside the folder. all_of
            // then fails if any path from elsewhere lies between the first and last. For example,
            // {sub/d, a, sub/deeper/f} fails for "sub/".
            const auto last = std::find_if(paths.rbegin(), paths.rend(), inside).base();
            if (!std::all_of(first, last, inside)) return false;
        }
    }
    return true;
}

class FileCollect : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the string's own writable buffer is
        // passed.
        std::string pattern = (fs::temp_directory_path() / "vux-collect-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        char resolved[PATH_MAX];
        // The root is resolved so that expected paths built from m_root compare equal to the paths
        // the walk reports, even when the temp directory is reached through a link.
        ASSERT_NE(realpath(pattern.c_str(), resolved), nullptr);
        m_root = resolved;
        // a.txt b.log c.dat .hidden.txt 表.txt(0x95 0x5C) sub/{d.txt .hid/e.txt deeper/f.log}
        // dir.txt/inner.log ro/g.txt (a read-only folder)
        for (const char* folder : {"sub", "sub/.hid", "sub/deeper", "dir.txt", "ro"})
            fs::create_directory(Path(folder));
        // Each file's content is its own relative name. The byte name includes 0x5C as a trail
        // byte.
        for (const char* file : {"a.txt", "b.log", "c.dat", ".hidden.txt", "\x95\x5C.txt", "sub/d.txt",
                                 "sub/.hid/e.txt", "sub/deeper/f.log", "dir.txt/inner.log", "ro/g.txt"})
            std::ofstream(Path(file)) << file;
        // ro is made read-only only after g.txt is written into it. Mode 0555 still lets the walk
        // list it.
        ASSERT_EQ(chmod(Path("ro").c_str(), 0555), 0);
        // The counter is zeroed after the pump is swapped, so setup work is never counted.
        m_previous_pump = SetMessagePump(CountPump);
        g_pumps = 0;
    }

    void TearDown() override {
        SetMessagePump(m_previous_pump);
        // Folders are given back write and search rights before remove_all, which otherwise could
        // not delete entries inside ro or a folder set to mode 0. Symlinks are skipped so that a
        // link's target outside the tree is not chmodded.
        for (const auto& entry :
             fs::recursive_directory_iterator(m_root, fs::directory_options::skip_permission_denied))
            if (entry.is_directory() && !entry.is_symlink()) chmod(entry.path().c_str(), 0755);
        // The iterator yields only entries below the root, and one test changes the root's mode,
        // so the root is chmodded on its own.
        chmod(m_root.c_str(), 0755);
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(m_root, ec);
    }

    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    // Returns sorted absolute paths, to be compared against Sorted(got).
    Paths Paths_(std::initializer_list<const char*> relative) const {
        Paths out;
        for (const char* r : relative)
            out.push_back(Path(r));
        return Sorted(out);
    }

    // This is the resolved absolute root without a trailing slash. Pattern tests append "/"
    // themselves.
    std::string m_root;
    PumpFunction m_previous_pump = nullptr;
};

// A typed fixture runs each test for both list types.
template <class List> class FileCollectList : public FileCollect {};

using ListTypes = testing::Types<CStringList, CExStringList>;
TYPED_TEST_SUITE(FileCollectList, ListTypes);

// The expected list leaves out .hidden.txt and the file in sub/.hid. dir.txt is walked as a folder
// despite its name.
TYPED_TEST(FileCollectList, PathFilesAreEveryVisibleFileBelowDepthFirst) {
    TypeParam list;
    AddPathFiles(this->m_root.c_str(), &list);
    const Paths got = Contents(list);
    EXPECT_EQ(Sorted(got), this->Paths_({"a.txt", "b.log", "c.dat", "\x95\x5C.txt", "sub/d.txt",
                                         "sub/deeper/f.log", "dir.txt/inner.log", "ro/g.txt"}));
    EXPECT_TRUE(DepthFirst(got)) << testing::PrintToString(got);
    // One event per entry looked at, "." and ".." and hidden names included, in every folder
    // walked (the hidden folder is skipped, not walked): the root, sub, deeper, dir.txt, ro.
    EXPECT_EQ(g_pumps, (8 + 2) + (3 + 2) + (1 + 2) + (1 + 2) + (1 + 2));
}

// A file and a path that does not exist are both appended unchanged, in call order.
TYPED_TEST(FileCollectList, PathThatIsNoFolderIsAppendedAsItStands) {
    TypeParam list;
    AddPathFiles(this->Path("a.txt").c_str(), &list);
    AddPathFiles(this->Path("missing").c_str(), &list);
    EXPECT_EQ(Contents(list), (Paths{this->Path("a.txt"), this->Path("missing")}));
}

TYPED_TEST(FileCollectList, FolderFilesAreEveryVisibleFileBelow) {
    TypeParam list;
    AddFolderFiles(this->m_root.c_str(), &list);
    const Paths got = Contents(list);
    EXPECT_EQ(Sorted(got), this->Paths_({"a.txt", "b.log", "c.dat", "\x95\x5C.txt", "sub/d.txt",
                                         "sub/deeper/f.log", "dir.txt/inner.log", "ro/g.txt"}));
    EXPECT_TRUE(DepthFirst(got)) << testing::PrintToString(got);
    TypeParam none;
    // In this check the argument is a file, so there is no folder to list and the list stays
    // empty.
    AddFolderFiles(this->Path("a.txt").c_str(), &none); // a file cannot be listed: nothing
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(FileCollect, PatternFilesListTheFolderOncePerPattern) {
    CExStringList list;
    // The folder is passed with a trailing slash, and the patterns are separated by ';'.
    AddPatternFiles(CString((m_root + "/").c_str()), CString("*.txt;*.log"), &list);
    // Hidden names match like any other; a folder that matches is walked.
    EXPECT_EQ(Sorted(Contents(list)),
              Paths_({"a.txt", ".hidden.txt", "\x95\x5C.txt", "dir.txt/inner.log", "b.log"}));
    // Matching entries only: four for "*.txt" (and "." ".." "inner.log" inside dir.txt), one for "*.log".
    EXPECT_EQ(g_pumps, 4 + 3 + 1);
}

// The expected list includes the files in sub and ro, whose folder names have no dot, but not the
// file in the hidden folder.
TEST_F(FileCollect, PatternStarDotStarMatchesEveryName) {
    CExStringList list;
    AddPatternFiles(CString((m_root + "/").c_str()), CString("*.*"), &list);
    EXPECT_EQ(Sorted(Contents(list)),
              Paths_({"a.txt", "b.log", "c.dat", ".hidden.txt", "\x95\x5C.txt", "sub/d.txt",
                      "sub/deeper/f.log", "dir.txt/inner.log", "ro/g.txt"}));
}

TEST_F(FileCollect, FlatPatternFilesSkipFolders) {
    CExStringList list;
    // dir.txt matches "*.txt" but is left out because it is a folder. "c?dat" matches c.dat
    // through its dot. "nothing*" adds nothing.
    AddPatternFilesFlat(CString((m_root + "/").c_str()), CString("*.txt;c?dat;nothing*"), &list);
    EXPECT_EQ(Sorted(Contents(list)), Paths_({"a.txt", ".hidden.txt", "\x95\x5C.txt", "c.dat"}));
    CExStringList none;
    // A folder that does not exist gives an empty list, not an error.
    AddPatternFilesFlat(CString((m_root + "/missing/").c_str()), CString("*.*"), &none);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(FileCollect, ShiftJisPatternWithA5CTrailByte) {
    CExStringList list;
    // The pattern's second byte is 0x5C. It must be read as part of the character for exactly this
    // one file to match.
    AddPatternFilesFlat(CString((m_root + "/").c_str()), CString("\x95\x5C*"), &list);
    EXPECT_EQ(Contents(list), Paths{Path("\x95\x5C.txt")});
}

TEST_F(FileCollect, SymbolicLinksBackIntoTheWalkAreNotFollowed) {
    // The absolute link to the root and the "." link lead back into the walk and are not followed.
    // The sibling link to deeper is followed, so f.log is listed under two paths. link.txt is
    // listed under its own name.
    fs::create_directory_symlink(m_root, Path("sub/to-root"));
    fs::create_directory_symlink(".", Path("sub/deeper/self"));
    fs::create_directory_symlink("deeper", Path("sub/sibling")); // not a loop: followed
    fs::create_symlink("a.txt", Path("link.txt"));
    const Paths expected = Paths_({"a.txt", "b.log", "c.dat", "\x95\x5C.txt", "sub/d.txt", "sub/deeper/f.log",
                                   "sub/sibling/f.log", "dir.txt/inner.log", "ro/g.txt", "link.txt"});
    CStringList paths;
    AddPathFiles(m_root.c_str(), &paths);
    EXPECT_EQ(Sorted(Contents(paths)), expected);
    CExStringList folders;
    AddFolderFiles(m_root.c_str(), &folders);
    EXPECT_EQ(Sorted(Contents(folders)), expected);
    CExStringList patterns;
    // "s*" matches only sub at the root. Everything inside sub is then walked, sibling included.
    AddPatternFiles(CString((m_root + "/").c_str()), CString("s*"), &patterns);
    EXPECT_EQ(Sorted(Contents(patterns)), Paths_({"sub/d.txt", "sub/deeper/f.log", "sub/sibling/f.log"}));
}

// Runs collect with the rights of an ordinary user. Root reads any folder, so as root it runs in
// a child process that has given its rights up, and the paths come back through a pipe. No value
// when the rights cannot be given up here.
std::optional<Paths> CollectUnprivileged(const std::function<Paths()>& collect) {
    // When the process is not root, it already lacks the rights, so collect runs in this process.
    if (geteuid() != 0) return collect();
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // setgid comes before setuid because a process that has already dropped its user id may no
        // longer change its group. Any nonzero exit makes the parent return no value.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        std::string out;
        for (const std::string& p : collect())
            out += p + "\n";
        // write may write fewer bytes than asked, so the loop continues from where it stopped.
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) _exit(4);
            done += static_cast<size_t>(n);
        }
        // _exit keeps the forked copy from running exit handlers and static destructors it shares
        // with the parent.
        _exit(0);
    }
    // The parent closes its write end so that read returns 0 once the child's end closes.
    close(fds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        in.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // A failed fork is checked only here. The read loop above ends at once, because no write end
    // remains open.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    Paths paths;
    // Every path ends in '\n', so splitting on it yields each path exactly once.
    for (size_t at = 0, nl; (nl = in.find('\n', at)) != std::string::npos; at = nl + 1)
        paths.push_back(in.substr(at, nl - at));
    return paths;
}

TEST_F(FileCollect, UnreadableFolderIsSkippedSilently) {
    // Mode 0755 lets the unprivileged child enter the root, which mkdtemp creates with mode 0700.
    ASSERT_EQ(chmod(m_root.c_str(), 0755), 0); // the tree itself stays readable for everyone
    // With sub at mode 0, none of its files are expected. The pattern walk of sub adds no
    // "pattern:" entries.
    ASSERT_EQ(chmod(Path("sub").c_str(), 0), 0);
    const std::string root = m_root;
    const auto walked = CollectUnprivileged([&root] {
        CExStringList list;
        AddPathFiles(root.c_str(), &list);
        CExStringList patterns;
        AddPatternFiles(CString((root + "/sub/").c_str()), CString("*.*"), &patterns);
        Paths out = Contents(list);
        for (const std::string& p : Contents(patterns))
            out.push_back("pattern:" + p);
        return out;
    });
    if (!walked) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(Sorted(*walked),
              Paths_({"a.txt", "b.log", "c.dat", "\x95\x5C.txt", "dir.txt/inner.log", "ro/g.txt"}));
}

// Pairs a path with the GetArchiveType result expected for it.
struct ArchiveCase {
    const char* path;
    int type;
};

// As the rows show, case is ignored (B.ZIP, A.Arj). Names shorter than four bytes give -1. Longer
// names with an unlisted ending give 255.
const ArchiveCase kArchiveCases[] = {
    {"some/dir/B.ZIP", 1},
    {".lzh", -1}, // four bytes beginning with "."
    {"x.txt", 255},
    {"a.lzh", 0},
    {"/srv/A.Arj", 2}, // an absolute path
    {"x.ish", 3},
    {"mail.LOG", 3},
    {"abc", -1},
    {"abcd", 255},
    {"..zip", 1},
    {"dir.zip/readme", 255}, // the folder's extension does not count
    {"dir/", -1},
    {"d/\x95\x5C.lzh", 0},
    {"d/\x95\x5Czip", 255}, // 0x5C is part of the character: the name is 6 bytes, not "zip"
    {"", -1},
};

TEST(GetArchiveType, ByTheLastFourBytesOfTheFileName) {
    for (const auto& c : kArchiveCases) {
        // Labels each failure with the path that caused it.
        SCOPED_TRACE(testing::PrintToString(std::string(c.path)));
        EXPECT_EQ(GetArchiveType(CString(c.path)), c.type);
    }
}

} // namespace
