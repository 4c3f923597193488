/*
 * Buffers bytes for a file descriptor and writes them out, retrying on EINTR and turning a failed
 * write into a ConvError that names the target. For -o, COutputFile copies the file writer's
 * temporary path into a global so that a SIGINT, SIGTERM or SIGHUP handler can unlink it before
 * the program dies. It clears that path once Commit runs or the object is destroyed.
 */
#include "Output.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr size_t kBufferSize = 1 << 16;

// The temporary file to remove if a signal ends the program before the rename.
char g_tempPath[4096];

// Unlinks the recorded temporary file, restores the default action and re-raises, so the program
// still ends by that signal.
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

// Reached only when the block does not fit; e.g. 65000 used plus 1000 more: the 65000 go out and
// the 1000 start the emptied buffer.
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

// A short write leaves the rest for the next pass, so every byte goes out or an exception is
// thrown.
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
    CFileWriter::Options options;
    options.pszTempTag = "vuxconv";
    if (!m_writer.Open(target.c_str(), options)) Throw();
    const std::string& temp = m_writer.GetTempPath();
    // The handlers are installed only when the path and its terminating NUL fit; otherwise a
    // signal leaves the temporary file behind.
    if (temp.size() < sizeof g_tempPath) {
        std::memcpy(g_tempPath, temp.c_str(), temp.size() + 1);
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            signal(sig, RemoveTempAndDie);
    }
}

COutputFile::~COutputFile() {
    // The handler must not touch a path the writer has already dealt with.
    g_tempPath[0] = 0;
}

void COutputFile::Commit() {
    const bool bDone = m_writer.Commit();
    g_tempPath[0] = 0; // renamed, or removed by the writer
    if (!bDone) Throw();
}

void COutputFile::Throw() const {
    throw SystemError("write", m_target, m_writer.GetErrno());
}
