// CArchive: a byte archive for Serialize, storing to or loading from a file descriptor, a stdio
// stream or memory. Values are little-endian; strings use the CString archive form (a 1-, 3- or
// 7-byte length prefix and the bytes; the wide form is read and converted to code page 932).
// Errors throw CArchiveException; allocation failure throws std::bad_alloc.
#pragma once

#include "CString.h"
#include "WinTypes.h"

#include <cstddef>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

class CArchiveException : public std::exception {
public:
    enum {
        none,
        genericException, // the operating system refused a read or write; m_lOsError holds errno
        readOnly,         // a write to a loading archive
        writeOnly,        // a read from a storing archive
        endOfFile,        // the data ended inside a value or string
        badLength,        // a length prefix that is malformed or too large to be real
    };

    explicit CArchiveException(int cause, int osError = 0) noexcept : m_cause(cause), m_lOsError(osError) {}
    const char* what() const noexcept override;

    int m_cause;
    int m_lOsError;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Over an open descriptor or stream; the archive neither owns nor closes it.
    CArchive(int fd, Mode nMode);
    CArchive(std::FILE* pFile, Mode nMode);
    // Over memory: storing appends to buffer, loading reads it; it must outlive the archive.
    CArchive(std::string& buffer, Mode nMode);
    // Loading from bytes that outlive the archive.
    explicit CArchive(std::string_view data);
    // Flushes what is still buffered, ignoring errors: call Close() to see them.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsStoring() const noexcept { return m_nMode == store; }
    BOOL IsLoading() const noexcept { return m_nMode == load; }

    // Reads up to nMax bytes; fewer only at the end of the data.
    size_t Read(void* lpBuf, size_t nMax);
    // Reads exactly nMax bytes or throws endOfFile.
    void ReadExact(void* lpBuf, size_t nMax);
    void Write(const void* lpBuf, size_t nMax);
    // Writes out what is buffered (storing).
    void Flush();
    // Flush, then detach from the descriptor, stream or buffer; further use throws.
    void Close();

    // Bytes read or written through this archive so far.
    size_t GetPosition() const noexcept { return m_nPosition; }

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(LONG l);
    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(LONG& l);

    // The CString form: the length prefix, then the bytes without a terminator.
    void WriteString(std::string_view text);
    // Reads one string in the narrow or the wide form. Memory grows with the data actually read,
    // never with a claimed length alone.
    void ReadString(CString& str);

private:
    enum class Kind { fd, file, memory, view, closed };
    void FillBuffer();
    void CheckOpen(bool wantStoring) const;

    Mode m_nMode;
    Kind m_kind;
    int m_fd = -1;
    std::FILE* m_pFile = nullptr;
    std::string* m_pMemory = nullptr;
    std::string_view m_view; // loading from memory: the bytes not yet read
    std::string m_buffer;    // descriptor: bytes waiting to be written, or read ahead
    size_t m_nBufPos = 0;    // descriptor loading: next unread byte in m_buffer
    size_t m_nPosition = 0;
};

inline CArchive& operator<<(CArchive& ar, const CString& str) {
    ar.WriteString(str.View());
    return ar;
}

inline CArchive& operator>>(CArchive& ar, CString& str) {
    ar.ReadString(str);
    return ar;
}
