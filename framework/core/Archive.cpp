/*
 * Moves bytes between Serialize code and one of four back ends: a raw descriptor with a 64 KiB
 * buffer of its own, a stdio stream, a std::string that storing appends to, or a string_view that
 * loading eats from the front. Write and Read pick the back end by m_kind. The BYTE to LONG
 * operators and the string routines are built on top of Write and ReadExact, always little-endian.
 * Close flushes and then marks the archive closed, so CheckOpen refuses any later call.
 * m_nPosition counts bytes in whichever direction the archive runs.
 */
#include "Archive.h"

#include "Cp932.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {

// Size of the descriptor buffer: writes gather in it until the next one would overflow it, and
// each refill reads at most this many bytes.
constexpr size_t kChunk = 64 * 1024;

// Lengths above this are refused: CString reports lengths as int.
constexpr DWORD kMaxLength = INT_MAX;

} // namespace

const char* CArchiveException::what() const noexcept {
    switch (m_cause) {
    case genericException:
        return "the archive could not be read or written";
    case readOnly:
        return "write to an archive that is loading";
    case writeOnly:
        return "read from an archive that is storing";
    case endOfFile:
        return "the archive ends too early";
    case badLength:
        return "the archive holds an invalid length";
    default:
        return "archive error";
    }
}

CArchive::CArchive(int fd, Mode nMode) : m_nMode(nMode), m_kind(Kind::fd), m_fd(fd) {}

CArchive::CArchive(std::FILE* pFile, Mode nMode) : m_nMode(nMode), m_kind(Kind::file), m_pFile(pFile) {}

CArchive::CArchive(std::string& buffer, Mode nMode)
    : m_nMode(nMode), m_kind(Kind::memory), m_pMemory(&buffer) {
    // Loading takes a view of the buffer's bytes as they are now, so text appended to buffer later
    // is never read.
    if (nMode == load) {
        m_kind = Kind::view;
        m_view = buffer;
    }
}

CArchive::CArchive(std::string_view data) : m_nMode(load), m_kind(Kind::view), m_view(data) {}

CArchive::~CArchive() {
    try {
        // Only a storing archive has anything to push out; a loading fd archive's read-ahead is
        // simply dropped.
        if (m_nMode == store) Flush();
    } catch (...) {
        // Close() reports write errors; a destructor cannot.
    }
}

void CArchive::CheckOpen(bool wantStoring) const {
    // A closed archive reports EBADF through genericException, whichever direction is asked for.
    if (m_kind == Kind::closed) throw CArchiveException(CArchiveException::genericException, EBADF);
    if (wantStoring && m_nMode != store) throw CArchiveException(CArchiveException::readOnly);
    if (!wantStoring && m_nMode != load) throw CArchiveException(CArchiveException::writeOnly);
}

void CArchive::Write(const void* lpBuf, size_t nMax) {
    CheckOpen(true);
    const auto* p = static_cast<const char*>(lpBuf);
    switch (m_kind) {
    case Kind::fd:
        // Example: with 60000 bytes buffered, an 8000-byte write makes 68000 > 65536, so the
        // buffer is flushed first and the 8000 bytes then start a new batch.
        if (m_buffer.size() + nMax > kChunk) Flush();
        // The buffer is empty after the flush above, so a block of kChunk bytes or more is written
        // out at once instead of being split.
        if (nMax >= kChunk) {
            // Large blocks skip the buffer.
            m_buffer.assign(p, nMax);
            Flush();
        } else {
            m_buffer.append(p, nMax);
        }
        break;
    case Kind::file:
        // A zero-length write skips fwrite; a short fwrite throws with errno.
        if (nMax && std::fwrite(p, 1, nMax, m_pFile) != nMax)
            throw CArchiveException(CArchiveException::genericException, errno);
        break;
    case Kind::memory:
        m_pMemory->append(p, nMax);
        break;
    // View kind is always loading, so CheckOpen has already thrown before this point.
    default:
        break;
    }
    // Counts bytes the archive accepted, which may still sit in m_buffer or the stdio buffer.
    m_nPosition += nMax;
}

void CArchive::Flush() {
    // Loading archives and memory archives have nothing to push, so this returns or does nothing
    // for them.
    if (m_kind == Kind::closed || m_nMode != store) return;
    if (m_kind == Kind::fd) {
        size_t done = 0;
        // write may take only part of the data, so the loop carries on from done, and EINTR simply
        // retries.
        while (done < m_buffer.size()) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                const int err = errno;
                // Bytes already written are dropped first, so a later Flush sends only the rest.
                m_buffer.erase(0, done);
                throw CArchiveException(CArchiveException::genericException, err);
            }
            done += static_cast<size_t>(n);
        }
        m_buffer.clear();
    } else if (m_kind == Kind::file) {
        if (std::fflush(m_pFile) != 0) throw CArchiveException(CArchiveException::genericException, errno);
    }
}

void CArchive::Close() {
    // If Flush throws, m_kind is never set to closed, and the archive stays open with its unsent
    // bytes.
    Flush();
    m_kind = Kind::closed;
    m_buffer.clear();
    // Releases the buffer's memory as well as its contents.
    m_buffer.shrink_to_fit();
}

void CArchive::FillBuffer() {
    // Called only when everything buffered has been read.
    m_buffer.resize(kChunk);
    m_nBufPos = 0;
    for (;;) {
        // A single read call per fill. A short count is accepted, and zero leaves the buffer empty
        // to signal the end of the data.
        const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            // With the buffer empty, m_nBufPos (0) equals its size, so the next Read tries a new
            // fill.
            m_buffer.clear();
            throw CArchiveException(CArchiveException::genericException, err);
        }
        m_buffer.resize(static_cast<size_t>(n));
        return;
    }
}

size_t CArchive::Read(void* lpBuf, size_t nMax) {
    CheckOpen(false);
    auto* p = static_cast<char*>(lpBuf);
    size_t done = 0;
    switch (m_kind) {
    case Kind::view:
        // Example: 10 bytes left and nMax 4 copies 4 and leaves 6; nMax 20 copies all 10 and
        // returns 10.
        done = nMax < m_view.size() ? nMax : m_view.size();
        if (done) std::memcpy(p, m_view.data(), done);
        m_view.remove_prefix(done);
        break;
    case Kind::file:
        done = nMax ? std::fread(p, 1, nMax, m_pFile) : 0;
        // A short fread at end of file is not an error; only the stream's error flag throws.
        if (done < nMax && std::ferror(m_pFile))
            throw CArchiveException(CArchiveException::genericException, errno);
        break;
    case Kind::fd:
        while (done < nMax) {
            if (m_nBufPos == m_buffer.size()) {
                FillBuffer();
                // A fill that read nothing means the data has ended; Read returns what it got so
                // far.
                if (m_buffer.empty()) break;
            }
            size_t n = m_buffer.size() - m_nBufPos;
            if (n > nMax - done) n = nMax - done;
            std::memcpy(p + done, m_buffer.data() + m_nBufPos, n);
            m_nBufPos += n;
            done += n;
        }
        break;
    default:
        break;
    }
    m_nPosition += done;
    return done;
}

void CArchive::ReadExact(void* lpBuf, size_t nMax) {
    // Read returns short only at the end of the data, so a short count means the value or string
    // was cut off.
    if (Read(lpBuf, nMax) != nMax) throw CArchiveException(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(BYTE by) {
    Write(&by, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD w) {
    // Low byte first: 0x1234 is stored as 34 12.
    const unsigned char b[2] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8)};
    Write(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(DWORD dw) {
    const unsigned char b[4] = {static_cast<unsigned char>(dw), static_cast<unsigned char>(dw >> 8),
                                static_cast<unsigned char>(dw >> 16), static_cast<unsigned char>(dw >> 24)};
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(LONG l) {
    // The bits are stored as they are, so -1 becomes FF FF FF FF and reads back as -1.
    return *this << static_cast<DWORD>(l);
}

CArchive& CArchive::operator>>(BYTE& by) {
    ReadExact(&by, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w) {
    unsigned char b[2];
    ReadExact(b, 2);
    w = static_cast<WORD>(b[0] | b[1] << 8);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& dw) {
    unsigned char b[4];
    ReadExact(b, 4);
    dw = static_cast<DWORD>(b[0]) | static_cast<DWORD>(b[1]) << 8 | static_cast<DWORD>(b[2]) << 16 |
         static_cast<DWORD>(b[3]) << 24;
    return *this;
}

CArchive& CArchive::operator>>(LONG& l) {
    DWORD dw;
    *this >> dw;
    l = static_cast<LONG>(dw);
    return *this;
}

void CArchive::WriteString(std::string_view text) {
    const size_t n = text.size();
    if (n > kMaxLength) throw CArchiveException(CArchiveException::badLength);
    // 0xFF, 0xFFFE and 0xFFFF act as markers, so lengths equal to them use the next wider form.
    // Example: 5 gives 05; 300 gives FF 2C 01; 70000 gives FF FF FF 70 11 01 00. A length above
    // INT_MAX throws before anything is written.
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
    }
    // The text follows without a terminator.
    Write(text.data(), n);
}

void CArchive::ReadString(CString& str) {
    // Prefix: a byte below 0xFF; or 0xFF and a word below 0xFFFE; or 0xFF, 0xFFFF and a dword.
    // 0xFF, 0xFFFE announces the wide form, whose length (in UTF-16 units) follows in the same form.
    bool bWide = false;
    DWORD nLength = 0;
    for (;;) {
        BYTE by;
        *this >> by;
        if (by < 0xFF) {
            nLength = by;
            break;
        }
        WORD w;
        *this >> w;
        // The wide marker may appear once, followed by a length prefix of its own; a second marker
        // throws badLength.
        if (w == 0xFFFE) {
            if (bWide) throw CArchiveException(CArchiveException::badLength);
            bWide = true;
            continue;
        }
        if (w < 0xFFFE) {
            nLength = w;
            break;
        }
        *this >> nLength;
        break;
    }
    if (nLength > kMaxLength) throw CArchiveException(CArchiveException::badLength);

    // The text is read in chunks, so a claimed length costs memory only as the bytes arrive.
    CString result;
    // Narrow text is read 8192 bytes at a time and wide text 4096 UTF-16 units at a time. Example:
    // length 10000 reads 8192, then 1808.
    char chunk[8192];
    if (!bWide) {
        size_t left = nLength;
        while (left) {
            const size_t n = left < sizeof chunk ? left : sizeof chunk;
            ReadExact(chunk, n);
            result.Append(chunk, n);
            left -= n;
        }
    } else {
        std::u16string wide;
        size_t left = nLength;
        while (left) {
            const size_t n = left < sizeof chunk / 2 ? left : sizeof chunk / 2;
            ReadExact(chunk, 2 * n);
            // Each unit is two bytes, low byte first.
            for (size_t i = 0; i < n; ++i)
                wide += static_cast<char16_t>(static_cast<unsigned char>(chunk[2 * i]) |
                                              static_cast<unsigned char>(chunk[2 * i + 1]) << 8);
            left -= n;
        }
        // Surrogate pairs are joined, and characters with no CP932 code become '?'.
        result = Cp932FromUtf16(wide);
    }
    // str is replaced only after the whole string has been read, so a throw leaves it as it was.
    str = std::move(result);
}
