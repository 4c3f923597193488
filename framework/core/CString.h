// CString: a byte string (Shift_JIS text, or any bytes) with the interface the Vux classes use.
// One pointer wide: an empty string holds no buffer, so a list of lines costs its text plus a
// small header per line. Allocation failure throws std::bad_alloc.
//
// A string may also be placed in storage that something else owns and frees (a list keeps the
// lines it takes in bulk in large blocks of its own). A placed string never frees its bytes; it
// changes them in place while they fit, and a copy, a move or any growth takes a heap buffer of
// its own, so no string outlives the storage it points into.
#pragma once

#include <cstddef>
#include <string_view>

class CString {
public:
    CString() noexcept = default;
    CString(const char* psz);
    CString(const char* pch, int nLength);
    CString(std::string_view text);
    CString(const CString& other);
    // Takes the other's buffer; a placed string's bytes are copied instead. The other is left empty.
    CString(CString&& other);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other);
    CString& operator=(const char* psz);
    CString& operator=(std::string_view text);

    // Lengths beyond the int range read as INT_MAX; Size() is exact.
    int GetLength() const noexcept
    {
        return m_pData ? static_cast<int>(m_pData->nLength > kMaxInt ? kMaxInt : m_pData->nLength) : 0;
    }
    size_t Size() const noexcept { return m_pData ? m_pData->nLength : 0; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    // Frees the buffer.
    void Empty() noexcept;

    const char* GetString() const noexcept { return m_pData ? m_pData->text : ""; }
    operator const char*() const noexcept { return GetString(); }
    std::string_view View() const noexcept { return {GetString(), Size()}; }
    char GetAt(int nIndex) const noexcept { return GetString()[nIndex]; }
    char operator[](int nIndex) const noexcept { return GetAt(nIndex); }

    // A writable buffer of at least nMinBufLength bytes plus a terminator, holding the current text.
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength);
    // Ends a GetBuffer: the length becomes nNewLength, or strlen of the buffer when it is -1.
    void ReleaseBuffer(int nNewLength = -1);

    CString& operator+=(const CString& other) { return Append(other.GetString(), other.Size()); }
    CString& operator+=(const char* psz);
    CString& operator+=(char ch) { return Append(&ch, 1); }
    CString& Append(const char* pch, size_t nLength);

    // Byte comparison as unsigned values (strcmp order over the whole length); 0 when equal.
    int Compare(const char* psz) const noexcept;
    // The same with ASCII letters folded to lower case.
    int CompareNoCase(const char* psz) const noexcept;

    friend bool operator==(const CString& a, const CString& b) noexcept { return a.View() == b.View(); }
    friend bool operator==(const CString& a, const char* b) noexcept { return a.View() == std::string_view(b ? b : ""); }
    friend CString operator+(const CString& a, const CString& b);

    // Placed strings. PlacedSize is the room a text of nLength bytes takes in someone else's
    // storage, header and terminator included: a multiple of 8, so slots laid one after another
    // stay aligned. Place makes this string a copy of text written at pSlot (8-byte aligned,
    // PlacedSize(text.size()) bytes); the string gives up what it held before.
    static constexpr size_t PlacedSize(size_t nLength) noexcept
    {
        return (kHeaderSize + nLength + 1 + 7) & ~size_t(7);
    }
    void Place(char* pSlot, std::string_view text) noexcept;
    bool IsPlaced() const noexcept { return m_pData && (m_pData->nAlloc & kPlaced) != 0; }

private:
    static constexpr size_t kMaxInt = 0x7FFFFFFF;
    static constexpr size_t kPlaced = size_t(1) << (sizeof(size_t) * 8 - 1); // in nAlloc
    static constexpr size_t kHeaderSize = 2 * sizeof(size_t);
    struct Data {
        size_t nLength;
        size_t nAlloc; // bytes available for text, not counting the terminator; kPlaced marks
                       // bytes that belong to someone else
        char text[1];
    };
    static Data* Allocate(size_t nAlloc);
    size_t Capacity() const noexcept { return m_pData ? m_pData->nAlloc & ~kPlaced : 0; }
    // Frees the buffer unless it is placed; the string is then empty.
    void Release() noexcept;
    void Assign(const char* pch, size_t nLength);
    void Reserve(size_t nAlloc);

    Data* m_pData = nullptr;
};
