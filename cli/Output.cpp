#include "Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr size_t kBufferSize = 1 << 16;

// The temporary file to remove if a signal ends the program before the rename.
char g_tempPath[4096];

extern "C" void RemoveTempAndDie(int sig) {
    if (g_tempPath[0]) unlink(g_tempPath);
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

ConvError SystemError(const char* verb, const std::string& name, int errnum) {
    return ConvError(std::string("cannot ") + verb + " " + name + ": " + std::strerror(errnum));
}

COutput::COutput(int fd, std::string name) : m_fd(fd), m_name(std::move(name)), m_buffer(kBufferSize) {}

void COutput::WriteMore(const char* data, size_t length) {
    Flush();
    if (length >= m_buffer.size()) {
        WriteAll(data, length); // large blocks go out as they are
        return;
    }
    std::memcpy(m_buffer.data(), data, length);
    m_nUsed = length;
}

void COutput::Flush() {
    WriteAll(m_buffer.data(), m_nUsed);
    m_nUsed = 0;
}

void COutput::WriteAll(const char* data, size_t length) {
    while (length != 0) {
        const ssize_t n = ::write(m_fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemError("write", m_name, errno);
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

COutputFile::COutputFile(const std::string& target) : m_target(target) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    m_temp = dir + "." + base + ".vuxconv-XXXXXX";
    if (m_temp.size() >= sizeof g_tempPath) throw ConvError("cannot write " + target + ": name too long");
    m_fd = mkstemp(m_temp.data());
    if (m_fd < 0) throw SystemError("write", target, errno);
    std::memcpy(g_tempPath, m_temp.c_str(), m_temp.size() + 1);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        signal(sig, RemoveTempAndDie);
}

COutputFile::~COutputFile() {
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_temp.c_str());
    }
    g_tempPath[0] = 0;
}

void COutputFile::Commit() {
    // The new file gets the old one's permissions, or those of a newly created file.
    struct stat st;
    mode_t mode;
    if (stat(m_target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(m_fd, mode) != 0 || fsync(m_fd) != 0) throw SystemError("write", m_target, errno);
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0) {
        const int err = errno;
        unlink(m_temp.c_str());
        throw SystemError("write", m_target, err);
    }
    if (rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int err = errno;
        unlink(m_temp.c_str());
        throw SystemError("write", m_target, err);
    }
    g_tempPath[0] = 0;
}
