#include "FileWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Symbolic links followed one by one (a dangling link ends at the file it would name); the
// kernel's own limit on links in a row.
constexpr int kMaxLinks = 40;
// A temporary name adds about 20 bytes to the target's; a long name is cut to stay under 255.
constexpr size_t kMaxBaseInTempName = 200;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path with every symbolic link at its end followed; 0 or the errno that stopped it.
int FollowLinks(const char* pszPath, std::string& target) {
    target = pszPath;
    for (int nLinks = 0; nLinks <= kMaxLinks; ++nLinks) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::string link(PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        if (static_cast<size_t>(n) >= link.size()) return ENAMETOOLONG; // changed while read
        link.resize(static_cast<size_t>(n));
        target = link.starts_with('/') ? link : FolderOf(target) + "/" + link;
    }
    return ELOOP;
}

std::string RandomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the name need only differ; O_EXCL keeps it from being reused.
        static std::atomic<unsigned> s_nCounter{0};
        uint64_t seed = static_cast<uint64_t>(::getpid()) * 1000003u + ++s_nCounter +
                        static_cast<uint64_t>(std::time(nullptr)) * 7919u;
        for (unsigned char& b : bytes) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string suffix;
    for (unsigned char b : bytes)
        suffix += kChars[b % (sizeof kChars - 1)];
    return suffix;
}

} // namespace

CFileWriter::~CFileWriter() {
    Discard();
}

bool CFileWriter::Fail(Failure failure, int nErrno) {
    m_failure = failure;
    m_nErrno = nErrno;
    return false;
}

bool CFileWriter::Open(const char* pszPath, const Options& options) {
    Discard();
    m_failure = Failure::None;
    m_nErrno = 0;
    if (!pszPath || !*pszPath) return Fail(Failure::System, ENOENT);

    // What the path names once the kernel has followed every link (such as /dev/stdout, whose
    // link may name a pipe that has no path).
    struct stat st {};
    if (::stat(pszPath, &st) != 0) {
        if (errno != ENOENT) return Fail(Failure::System, errno);
        // Missing, or a dangling link: the file it would name is created.
        if (const int nError = FollowLinks(pszPath, m_strTarget)) return Fail(Failure::System, nError);
        return OpenTemp(m_strTarget, nullptr, options);
    }
    if (S_ISDIR(st.st_mode)) return Fail(Failure::Folder, EISDIR);
    if (!S_ISREG(st.st_mode)) {
        if (!options.bAllowSpecialFiles) return Fail(Failure::NotRegularFile);
        return OpenSpecial(pszPath, options);
    }
    // A regular file: the one the links end at is replaced, beside itself.
    if (const int nError = FollowLinks(pszPath, m_strTarget)) return Fail(Failure::System, nError);
    struct stat target {};
    if (::lstat(m_strTarget.c_str(), &target) != 0 || target.st_dev != st.st_dev ||
        target.st_ino != st.st_ino)
        return Fail(Failure::System, EAGAIN); // changed while we looked
    // Written in place it would be refused; replacing it must not get round that.
    if (::faccessat(AT_FDCWD, m_strTarget.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(Failure::System, errno);
    return OpenTemp(m_strTarget, &target, options);
}

bool CFileWriter::OpenSpecial(const char* pszPath, const Options& options) {
    // No O_TRUNC: should a regular file appear here in the meantime, it is not touched.
    int nFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (!options.bWaitForReader) nFlags |= O_NONBLOCK;
    int fd;
    do
        fd = ::open(pszPath, nFlags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int nError = errno;
        struct stat st {};
        const bool bFifo = ::stat(pszPath, &st) == 0 && S_ISFIFO(st.st_mode);
        return Fail(nError == ENXIO && bFifo ? Failure::NoReader : Failure::System, nError);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        const int nError = errno;
        ::close(fd);
        return Fail(Failure::System, S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) ? EAGAIN : nError);
    }
    // Opened without waiting; the writes themselves wait as any writer's do.
    if (nFlags & O_NONBLOCK) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_bInPlace = true;
    return true;
}

bool CFileWriter::OpenTemp(const std::string& target, const struct stat* pOld, const Options& options) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) return Fail(Failure::System, EISDIR); // "name/" names a folder
    if (base.size() > kMaxBaseInTempName) base.resize(kMaxBaseInTempName);
    const std::string tag = options.pszTempTag && *options.pszTempTag ? options.pszTempTag : "tmp";

    int fd = -1;
    std::string temp;
    // Private until its mode is set when it replaces a file; a new file's mode is 0666 less the
    // umask, which creating it with 0666 gives.
    const mode_t mode = pOld ? 0600 : 0666;
    for (int nAttempt = 0; fd < 0; ++nAttempt) {
        temp = dir + "." + base + "." + tag + "-" + RandomSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || nAttempt == 100)) return Fail(Failure::System, errno);
    }
    if (pOld) {
        // Keep the owner where we may (root saving another's file); then the mode, which a
        // change of owner may have cut.
        if (::fchown(fd, pOld->st_uid, pOld->st_gid) != 0) {
            // Not allowed: the file becomes ours, as any editor's would.
        }
        if (::fchmod(fd, pOld->st_mode & 07777) != 0) {
            const int nError = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail(Failure::System, nError);
        }
    }
    m_fd = fd;
    m_strTemp = std::move(temp);
    m_bInPlace = false;
    return true;
}

bool CFileWriter::Write(const void* pData, size_t nLength) {
    const char* p = static_cast<const char*>(pData);
    while (nLength > 0) {
        const ssize_t n = ::write(m_fd, p, nLength);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(Failure::System, errno);
        }
        p += n;
        nLength -= static_cast<size_t>(n);
    }
    return true;
}

bool CFileWriter::Commit() {
    if (m_fd < 0) return Fail(Failure::System, EBADF);
    const int fd = m_fd;
    m_fd = -1;
    if (m_bInPlace) {
        m_bInPlace = false;
        if (::close(fd) != 0 && errno != EINTR) return Fail(Failure::System, errno);
        return true;
    }
    int nError = 0;
    if (::fsync(fd) != 0) nError = errno;
    if (::close(fd) != 0 && errno != EINTR && nError == 0) nError = errno;
    if (nError == 0 && ::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) nError = errno;
    if (nError != 0) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
        return Fail(Failure::System, nError);
    }
    m_strTemp.clear();
    // Make the rename itself durable.
    const int dfd = ::open(FolderOf(m_strTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void CFileWriter::Discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_bInPlace = false;
    if (!m_strTemp.empty()) ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
}
