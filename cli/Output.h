// Where vuxconv's bytes go: a buffered writer that turns CR LF back into LF for files read with bare
// LF line ends and decodes code page 932 to UTF-8 when asked, and the -o file that is written whole
// to a temporary file and renamed over the target, so it is never half-written.
#pragma once

#include "Options.h"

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
    COutput(int fd, std::string name, OutputEncoding to);

    // The bytes of one input file follow; with bLfLines every CR LF among them becomes LF.
    void BeginFile(bool bLfLines) noexcept { m_bLfLines = bLfLines; }
    void Write(const char* data, size_t length)
    {
        if (length <= m_buffer.size() - m_nUsed) { // the common case: it fits
            std::memcpy(m_buffer.data() + m_nUsed, data, length);
            m_nUsed += length;
            return;
        }
        WriteMore(data, length);
    }
    // Ends the bytes of one file: a lead byte left at its end decodes on its own, a CR stays a CR.
    void EndFile() { Flush(true); }

    const std::string& Name() const noexcept { return m_name; }

private:
    void WriteMore(const char* data, size_t length);
    void Flush(bool bFinal);
    void WriteAll(const char* data, size_t length);

    int m_fd;
    std::string m_name;
    OutputEncoding m_to;
    bool m_bLfLines = false;
    std::vector<char> m_buffer;
    size_t m_nUsed = 0;
    std::vector<char> m_utf8;
};

// The -o target: a temporary file beside it until Commit() renames it into place; removed on
// destruction (or on SIGINT, SIGTERM, SIGHUP) when not committed.
class COutputFile {
public:
    explicit COutputFile(const std::string& target);
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    int Fd() const noexcept { return m_fd; }
    void Commit();

private:
    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
};
