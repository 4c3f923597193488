// Where vuxconv's bytes go: a buffered writer that reports a failed write with the name of its
// target, and the -o file, which a file writer puts in place only once it is complete.
#pragma once

#include "FileWriter.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// A failure to report: the message names the file and the reason.
struct ConvError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "cannot <verb> <name>: <strerror(errnum)>"
ConvError SystemError(const char* verb, const std::string& name, int errnum);

class COutput {
public:
    COutput(int fd, std::string name);

    void Write(const char* data, size_t length) {
        if (length <= m_buffer.size() - m_nUsed) { // the common case: it fits
            if (length == 0) return;               // and may come from an empty buffer
            std::memcpy(m_buffer.data() + m_nUsed, data, length);
            m_nUsed += length;
            return;
        }
        WriteMore(data, length);
    }
    void Flush();

private:
    void WriteMore(const char* data, size_t length);
    void WriteAll(const char* data, size_t length);

    int m_fd;
    std::string m_name;
    std::vector<char> m_buffer;
    size_t m_nUsed = 0;
};

// The -o target: a regular file is written to a temporary file beside it that Commit() renames
// into place, removed on destruction (or on SIGINT, SIGTERM, SIGHUP) when not committed; a FIFO or
// device is written in place, waiting for a FIFO's reader as a shell's "> FIFO" does.
class COutputFile {
public:
    explicit COutputFile(const std::string& target);
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    int Fd() const noexcept { return m_writer.Fd(); }
    void Commit();

private:
    [[noreturn]] void Throw() const;

    std::string m_target;
    CFileWriter m_writer;
};
