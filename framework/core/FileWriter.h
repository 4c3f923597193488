// CFileWriter: the one way files are written, so that a failure leaves what was there.
//
// What the target is decides how it is written:
// - a regular file, or none yet: a temporary file is created exclusively beside it, written,
//   flushed and renamed over it, so readers see the old file or the new one and never half of
//   one. An existing file's mode is kept (and its owner, where allowed); a new file gets
//   0666 less the umask. A file we may not write is refused, as it would be written in place.
// - a symbolic link: followed to the file it names, which is then written as above; the link
//   stays a link. A dangling link creates the file it names.
// - a FIFO, character or block device or socket: opened and written in place, never replaced.
// - a folder: refused.
//
// Temporary files are named ".NAME.TAG-XXXXXX" beside the target, TAG given by the caller. A
// killed run can leave one there; a later run never reuses or removes it.
#pragma once

#include <cstddef>
#include <string>

class CFileWriter {
public:
    enum class Failure {
        None,
        System,         // GetErrno() says why
        Folder,         // the target is a folder
        NoReader,       // a FIFO that nothing reads from (when not waiting for a reader)
        NotRegularFile, // something other than a file, where only a file may be written
    };

    struct Options {
        const char* pszTempTag = "tmp"; // the program's name, for the temporary file's name
        // False: a FIFO, device or socket is refused and left alone.
        bool bAllowSpecialFiles = true;
        // True: a FIFO without a reader is waited for, as a shell's "> fifo" does. False: it
        // fails at once with NoReader.
        bool bWaitForReader = true;
    };

    CFileWriter() = default;
    // An uncommitted temporary file is removed.
    ~CFileWriter();
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    // Opens pszPath for writing as described above. False, with the reason in GetFailure, when it
    // cannot; nothing is changed then.
    bool Open(const char* pszPath, const Options& options);

    // The descriptor to write to, -1 when not open.
    int Fd() const noexcept { return m_fd; }
    // Writes every byte (retrying short writes); false with the reason set on failure.
    bool Write(const void* pData, size_t nLength);
    // True when the target is written in place (a FIFO, device or socket).
    bool WritesInPlace() const noexcept { return m_bInPlace; }
    // The temporary file, empty when none is open.
    const std::string& GetTempPath() const noexcept { return m_strTemp; }

    // Puts what was written in place: flushes and renames the temporary file over the target, or
    // closes the special file. False, with the reason set, when that fails (the target then
    // stays as it was, for a file).
    bool Commit();
    // Drops what was written: the temporary file is removed, the target stays as it was.
    void Discard();

    Failure GetFailure() const noexcept { return m_failure; }
    int GetErrno() const noexcept { return m_nErrno; }

private:
    bool Fail(Failure failure, int nErrno = 0);
    bool OpenSpecial(const char* pszPath, const Options& options);
    bool OpenTemp(const std::string& target, const struct stat* pOld, const Options& options);

    int m_fd = -1;
    bool m_bInPlace = false;
    std::string m_strTarget; // links resolved
    std::string m_strTemp;
    Failure m_failure = Failure::None;
    int m_nErrno = 0;
};
