// The file writer on real files, links, FIFOs and device nodes in a temporary folder: what it
// replaces, what it writes in place, what it refuses, and that a failure leaves what was there.
#include "FileTargets.h"
#include "FileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using FileTargets::CTarget;
using FileTargets::Kind;

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vux-writer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A folder of its own for one target.
    fs::path Folder(const char* pszName) {
        const fs::path dir = m_dir / pszName;
        fs::create_directory(dir);
        return dir;
    }

    static CFileWriter::Options Options(bool bAllowSpecialFiles = true, bool bWaitForReader = true) {
        CFileWriter::Options options;
        options.pszTempTag = "test";
        options.bAllowSpecialFiles = bAllowSpecialFiles;
        options.bWaitForReader = bWaitForReader;
        return options;
    }

    // Writes "new\n" over the target as every caller does; false where the writer refused.
    static bool WriteNew(CTarget& target, const CFileWriter::Options& options,
                         CFileWriter::Failure* pFailure) {
        CFileWriter writer;
        const bool bDone =
            writer.Open(target.Path().c_str(), options) && writer.Write("new\n", 4) && writer.Commit();
        *pFailure = writer.GetFailure();
        return bDone;
    }

    // What every kind becomes: written (a file replaced, a FIFO or device written in place), or,
    // for a folder, refused and left alone.
    void ExpectWrittenOrRefused(const FileTargets::Case& c, const CFileWriter::Options& options) {
        CTarget target(c.kind, Folder(c.pszName));
        CFileWriter::Failure failure;
        const bool bDone = WriteNew(target, options, &failure);
        if (c.kind == Kind::Folder) {
            EXPECT_FALSE(bDone) << c.pszName;
            EXPECT_EQ(failure, CFileWriter::Failure::Folder) << c.pszName;
            EXPECT_TRUE(target.LeftAlone()) << c.pszName;
        } else {
            EXPECT_TRUE(bDone) << c.pszName;
            EXPECT_EQ(target.Written(), c.kind == Kind::CharDevice ? "" : "new\n") << c.pszName;
            EXPECT_TRUE(target.KeptItsKind()) << c.pszName;
        }
        EXPECT_EQ(target.Leftovers(), "") << c.pszName;
    }

    fs::path m_dir;
};

TEST_F(FileWriterTest, WritesOverEveryKindOfTarget) {
    for (const FileTargets::Case& c : FileTargets::kCases)
        ExpectWrittenOrRefused(c, Options());
}

TEST_F(FileWriterTest, WritesIntoADeviceInPlace) {
    if (!CTarget::CanMake(Kind::CharDevice)) GTEST_SKIP() << "making a device node needs root";
    ExpectWrittenOrRefused(FileTargets::kDevice, Options());
}

// Where only a file may be written (the profile), anything else is left alone.
TEST_F(FileWriterTest, OnlyFilesWhereOnlyFilesMayGo) {
    std::vector<FileTargets::Case> cases(std::begin(FileTargets::kCases), std::end(FileTargets::kCases));
    if (CTarget::CanMake(Kind::CharDevice)) cases.push_back(FileTargets::kDevice);
    for (const FileTargets::Case& c : cases) {
        CTarget target(c.kind, Folder(c.pszName));
        CFileWriter::Failure failure;
        const bool bDone = WriteNew(target, Options(false), &failure);
        switch (c.kind) {
        case Kind::Fifo:
        case Kind::CharDevice:
            EXPECT_FALSE(bDone) << c.pszName;
            EXPECT_EQ(failure, CFileWriter::Failure::NotRegularFile) << c.pszName;
            EXPECT_TRUE(target.LeftAlone()) << c.pszName;
            EXPECT_EQ(target.Written(), "") << c.pszName;
            break;
        case Kind::Folder:
            EXPECT_EQ(failure, CFileWriter::Failure::Folder) << c.pszName;
            break;
        default:
            EXPECT_TRUE(bDone) << c.pszName;
            EXPECT_EQ(target.Written(), "new\n") << c.pszName;
        }
    }
}

// A FIFO nobody reads: waited for by a writer that may wait, refused at once by one that may not.
TEST_F(FileWriterTest, FifoWithoutAReader) {
    CTarget fifo(Kind::Missing, Folder("fifo"));
    ASSERT_EQ(::mkfifo(fifo.Path().c_str(), 0600), 0);

    CFileWriter writer;
    EXPECT_FALSE(writer.Open(fifo.Path().c_str(), Options(true, false)));
    EXPECT_EQ(writer.GetFailure(), CFileWriter::Failure::NoReader);

    // The reader comes after the writer has started waiting: each open waits for the other.
    std::string received;
    std::thread reader([&] {
        const int fd = ::open(fifo.Path().c_str(), O_RDONLY | O_CLOEXEC);
        char buf[64];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;)
            received.append(buf, static_cast<size_t>(n));
        if (fd >= 0) ::close(fd);
    });
    const bool bDone =
        writer.Open(fifo.Path().c_str(), Options()) && writer.Write("late\n", 5) && writer.Commit();
    reader.join();
    EXPECT_TRUE(bDone);
    EXPECT_EQ(received, "late\n");
}

// A link the kernel follows to something without a path, as /dev/stdout does to a pipe: written
// in place, not created anew.
TEST_F(FileWriterTest, LinkToAPipeWritesThePipe) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string path = "/proc/self/fd/" + std::to_string(fds[1]);
    CFileWriter writer;
    EXPECT_TRUE(writer.Open(path.c_str(), Options()) && writer.Write("piped", 5));
    EXPECT_TRUE(writer.WritesInPlace());
    EXPECT_TRUE(writer.Commit());
    ::close(fds[1]);
    char buf[16] = {};
    EXPECT_EQ(::read(fds[0], buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "piped");
    ::close(fds[0]);
}

// Until Commit the target is untouched; a write dropped, failed or never committed leaves it as it
// was, and no temporary file.
TEST_F(FileWriterTest, FailuresLeaveWhatWasThere) {
    for (const Kind kind : {Kind::File, Kind::Link, Kind::DanglingLink, Kind::Missing}) {
        CTarget target(kind, Folder(("discard" + std::to_string(static_cast<int>(kind))).c_str()));
        {
            CFileWriter writer;
            ASSERT_TRUE(writer.Open(target.Path().c_str(), Options()));
            ASSERT_TRUE(writer.Write("new\n", 4));
            EXPECT_TRUE(target.LeftAlone());
            EXPECT_NE(target.Leftovers(), ""); // the temporary file, beside the file it replaces
            if (kind == Kind::Link || kind == Kind::DanglingLink)
                EXPECT_EQ(fs::path(writer.GetTempPath()).parent_path(),
                          fs::path(target.Path()).parent_path());
            // Dropped without Commit.
        }
        EXPECT_TRUE(target.LeftAlone());
        EXPECT_EQ(target.Leftovers(), "");
    }

    // The disk fills up while the new text is written.
    CTarget full(Kind::File, Folder("full"));
    {
        CFileWriter writer;
        ASSERT_TRUE(writer.Open(full.Path().c_str(), Options()));
        bool bWritten;
        {
            FileTargets::CFullDisk disk(64);
            bWritten = writer.Write(std::string(100, 'x').data(), 100);
        }
        EXPECT_FALSE(bWritten);
        EXPECT_EQ(writer.GetFailure(), CFileWriter::Failure::System);
        EXPECT_EQ(writer.GetErrno(), EFBIG);
    }
    EXPECT_TRUE(full.LeftAlone());
    EXPECT_EQ(full.Leftovers(), "");

    // The target became a folder before the rename.
    CTarget moved(Kind::Missing, Folder("moved"));
    CFileWriter writer;
    ASSERT_TRUE(writer.Open(moved.Path().c_str(), Options()));
    fs::create_directory(moved.Path());
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.GetErrno(), EISDIR);
    EXPECT_EQ(moved.Leftovers(), "");
}

// A file we may not write is not replaced behind its back (root may write anything).
TEST_F(FileWriterTest, ReadOnlyFileIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    CTarget target(Kind::File, Folder("readonly"));
    ::chmod(target.Path().c_str(), 0444);
    CFileWriter writer;
    EXPECT_FALSE(writer.Open(target.Path().c_str(), Options()));
    EXPECT_EQ(writer.GetErrno(), EACCES);
    EXPECT_TRUE(target.LeftAlone());
}

// Temporary files are ".NAME.TAG-XXXXXX" beside the target. One that a killed run left is never
// reused or removed: only the run that made it may.
TEST_F(FileWriterTest, TemporaryFilesOfAKilledRunStay) {
    CTarget target(Kind::File, Folder("killed"));
    const fs::path left = fs::path(target.Path()).parent_path() / ".target.test-AbC123";
    std::ofstream(left) << "from a killed run";
    for (int i = 0; i < 2; ++i) {
        CFileWriter writer;
        ASSERT_TRUE(writer.Open(target.Path().c_str(), Options()));
        const std::string name = fs::path(writer.GetTempPath()).filename().string();
        EXPECT_EQ(name.rfind(".target.test-", 0), 0u) << name;
        EXPECT_EQ(name.size(), std::string(".target.test-").size() + 6) << name;
        EXPECT_NE(fs::path(writer.GetTempPath()), left);
        ASSERT_TRUE(writer.Write("new\n", 4) && writer.Commit());
    }
    EXPECT_EQ(target.Written(), "new\n");
    EXPECT_EQ(FileTargets::ReadAll(left.string()), "from a killed run");
    EXPECT_EQ(target.Leftovers(), ".target.test-AbC123 ");
}

} // namespace
