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
#include <cstdint>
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
    int GetLength() const noexcept {
        const size_t n = Size();
        return static_cast<int>(n > kMaxInt ? kMaxInt : n);
    }
    size_t Size() const noexcept {
        if (const Placed* p = AsPlaced()) return p->nLength;
        const Data* p = AsData();
        return p ? p->nLength : 0;
    }
    bool IsEmpty() const noexcept { return Size() == 0; }
    // Frees the buffer.
    void Empty() noexcept;

    const char* GetString() const noexcept {
        if (const Placed* p = AsPlaced()) return p->text;
        const Data* p = AsData();
        return p ? p->text : "";
    }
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
    friend bool operator==(const CString& a, const char* b) noexcept {
        return a.View() == std::string_view(b ? b : "");
    }
    friend CString operator+(const CString& a, const CString& b);

    // Placed strings. A slot holds a 32-bit length, the bytes and a terminator; PlacedSize is the
    // room a text of nLength bytes (at most kMaxPlacedLength) takes, a multiple of 4 so that slots
    // laid one after another stay aligned. Place makes this string a copy of text written at pSlot
    // (4-byte aligned, PlacedSize(text.size()) bytes); the string gives up what it held before.
    static constexpr size_t kMaxPlacedLength = 0xFFFFFFFF;
    static constexpr size_t PlacedSize(size_t nLength) noexcept {
        return (kPlacedHeader + nLength + 1 + 3) & ~size_t(3);
    }
    void Place(char* pSlot, std::string_view text) noexcept;
    bool IsPlaced() const noexcept { return (reinterpret_cast<std::uintptr_t>(m_p) & kPlacedTag) != 0; }

private:
    static constexpr size_t kMaxInt = 0x7FFFFFFF;
    static constexpr size_t kPlacedHeader = 4;
    static constexpr std::uintptr_t kPlacedTag = 1; // in m_p: it points to a Placed slot
    // A heap buffer of the string's own.
    struct Data {
        size_t nLength;
        size_t nAlloc; // bytes available for text, not counting the terminator
        char text[1];
    };
    // A slot in someone else's storage.
    struct Placed {
        std::uint32_t nLength;
        char text[1];
    };
    const Placed* AsPlaced() const noexcept {
        const auto bits = reinterpret_cast<std::uintptr_t>(m_p);
        return bits & kPlacedTag ? reinterpret_cast<const Placed*>(bits - kPlacedTag) : nullptr;
    }
    Placed* AsPlaced() noexcept { return const_cast<Placed*>(static_cast<const CString*>(this)->AsPlaced()); }
    const Data* AsData() const noexcept { return IsPlaced() ? nullptr : static_cast<const Data*>(m_p); }
    Data* AsData() noexcept { return IsPlaced() ? nullptr : static_cast<Data*>(m_p); }
    // The text's bytes, writable (null when empty).
    char* Text() noexcept;
    // Bytes the text may grow to where it is: a placed string only ever shrinks in place.
    size_t Capacity() const noexcept;
    void SetLength(size_t nLength) noexcept;
    static Data* Allocate(size_t nAlloc);
    // Frees the buffer unless it is placed; the string is then empty.
    void Release() noexcept;
    void Assign(const char* pch, size_t nLength);
    void Reserve(size_t nAlloc);

    void* m_p = nullptr; // a Data, a Placed slot tagged with kPlacedTag, or null when empty
};
