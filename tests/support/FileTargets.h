// The kinds of thing a file may be written over (a file, nothing, a link, a dangling link, a FIFO
// with a reader, a character device, a folder), each made in a folder of its own, with what a
// writer left of it afterwards. Every program that writes files runs its writes over these.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace FileTargets {

enum class Kind { File, Missing, Link, DanglingLink, Fifo, CharDevice, Folder };

struct Case {
    Kind kind;
    const char* pszName;
};

// Every kind but the device, which only root can make (see CTarget::CanMake).
inline constexpr Case kCases[] = {
    {Kind::File, "a regular file"},
    {Kind::Missing, "no file yet"},
    {Kind::Link, "a symbolic link to a file"},
    {Kind::DanglingLink, "a dangling symbolic link"},
    {Kind::Fifo, "a FIFO with a reader"},
    {Kind::Folder, "a folder"},
};
inline constexpr Case kDevice = {Kind::CharDevice, "a character device"};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CTarget {
public:
    // The bytes a file or a link's file holds before the write.
    static constexpr const char* kOld = "old\n";

    static bool CanMake(Kind kind) { return kind != Kind::CharDevice || ::geteuid() == 0; }

    // Makes the target in the folder `dir` (which must exist and be empty): the writer is given
    // Path(). A link names "real" beside it.
    CTarget(Kind kind, const std::filesystem::path& dir)
        : m_kind(kind), m_path((dir / "target").string()), m_real((dir / "real").string()) {
        namespace fs = std::filesystem;
        switch (kind) {
        case Kind::File:
            Make(m_path);
            ::chmod(m_path.c_str(), 0640);
            break;
        case Kind::Missing:
            break;
        case Kind::Link:
            Make(m_real);
            ::chmod(m_real.c_str(), 0640);
            fs::create_symlink("real", m_path);
            break;
        case Kind::DanglingLink:
            fs::create_symlink("real", m_path);
            break;
        case Kind::Fifo:
            EXPECT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
            // A reader that is there before the writer comes, and reads once it is gone; what the
            // writer sends must fit the FIFO's buffer.
            m_reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            EXPECT_GE(m_reader, 0);
            break;
        case Kind::CharDevice:
            // The null device: takes every byte.
            EXPECT_EQ(::mknod(m_path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
            break;
        case Kind::Folder:
            fs::create_directory(m_path);
            break;
        }
    }
    ~CTarget() {
        if (m_reader >= 0) ::close(m_reader);
    }
    CTarget(const CTarget&) = delete;
    CTarget& operator=(const CTarget&) = delete;

    const std::string& Path() const { return m_path; }
    Kind GetKind() const { return m_kind; }

    // What the writer's bytes reached: the file (through the link), what the FIFO's reader got,
    // nothing for the device and the folder.
    std::string Written() {
        switch (m_kind) {
        case Kind::File:
        case Kind::Missing:
            return ReadAll(m_path);
        case Kind::Link:
        case Kind::DanglingLink:
            return ReadAll(m_real);
        case Kind::Fifo: {
            std::string bytes;
            char buf[4096];
            for (ssize_t n; (n = ::read(m_reader, buf, sizeof buf)) > 0;)
                bytes.append(buf, static_cast<size_t>(n));
            return bytes;
        }
        case Kind::CharDevice:
        case Kind::Folder:
            break;
        }
        return {};
    }

    // The thing at Path() is what it was: a link still a link to "real", a FIFO a FIFO, the device
    // a device, the folder an empty folder; the file written keeps its mode (0640) or, new, gets
    // 0666 less the umask. A written file has no temporary file left beside it.
    ::testing::AssertionResult KeptItsKind() const {
        struct stat st {};
        if (::lstat(m_path.c_str(), &st) != 0 && m_kind != Kind::Missing)
            return ::testing::AssertionFailure() << m_path << " is gone";
        const mode_t mask = Umask();
        switch (m_kind) {
        case Kind::File:
            return ModeIs(m_path, 0640);
        case Kind::Missing:
            return ModeIs(m_path, 0666 & ~mask);
        case Kind::Link:
        case Kind::DanglingLink:
            if (!S_ISLNK(st.st_mode)) return ::testing::AssertionFailure() << "the link was replaced";
            return ModeIs(m_real, m_kind == Kind::Link ? 0640 : 0666 & ~mask);
        case Kind::Fifo:
            return S_ISFIFO(st.st_mode) ? ::testing::AssertionSuccess()
                                        : ::testing::AssertionFailure() << "the FIFO was replaced";
        case Kind::CharDevice:
            return S_ISCHR(st.st_mode) ? ::testing::AssertionSuccess()
                                       : ::testing::AssertionFailure() << "the device was replaced";
        case Kind::Folder:
            if (!S_ISDIR(st.st_mode)) return ::testing::AssertionFailure() << "the folder was replaced";
            if (!std::filesystem::is_empty(m_path))
                return ::testing::AssertionFailure() << "the folder changed";
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure();
    }

    // Nothing at the path changed: the file or the link's file still holds kOld, no file was made
    // for nothing or a dangling link, anything else is what it was.
    ::testing::AssertionResult LeftAlone() const {
        namespace fs = std::filesystem;
        bool bAlone = true;
        switch (m_kind) {
        case Kind::File:
            bAlone = ReadAll(m_path) == kOld;
            break;
        case Kind::Missing:
            bAlone = !fs::exists(fs::symlink_status(m_path));
            break;
        case Kind::Link:
            bAlone = fs::is_symlink(m_path) && ReadAll(m_real) == kOld;
            break;
        case Kind::DanglingLink:
            bAlone = fs::is_symlink(m_path) && !fs::exists(m_real);
            break;
        default:
            return KeptItsKind();
        }
        return bAlone ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << m_path << " changed";
    }

    // Names in the folder besides the target and the link's file: temporary files left behind.
    std::string Leftovers() const {
        std::string names;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(m_path).parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name != "target" && name != "real") names += name + " ";
        }
        return names;
    }

private:
    static void Make(const std::string& path) { std::ofstream(path, std::ios::binary) << kOld; }

    // Read, not set and set back: other threads may be making files.
    static mode_t Umask() {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Umask:", 0) == 0)
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        return 022;
    }

    static ::testing::AssertionResult ModeIs(const std::string& path, mode_t mode) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return ::testing::AssertionFailure() << path << " was not written";
        if (!S_ISREG(st.st_mode)) return ::testing::AssertionFailure() << path << " is not a file";
        if ((st.st_mode & 07777) != mode)
            return ::testing::AssertionFailure()
                   << path << " has mode " << std::oct << (st.st_mode & 07777) << ", not " << mode;
        return ::testing::AssertionSuccess();
    }

    Kind m_kind;
    std::string m_path, m_real;
    int m_reader = -1;
};

// A disk that fills up: while it lives, no file of this process grows past nBytes and a write past
// that fails with EFBIG. A file size limit stands in for a full disk, and holds for root too.
class CFullDisk {
public:
    explicit CFullDisk(rlim_t nBytes) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_oldLimit), 0);
        rlimit small = m_oldLimit;
        small.rlim_cur = nBytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~CFullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

private:
    void (*m_oldHandler)(int);
    rlimit m_oldLimit{};
};

} // namespace FileTargets
