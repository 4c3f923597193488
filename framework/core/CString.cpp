/*
 * A CString is one pointer: null when empty, a malloc'd Data block holding length, capacity and
 * text, or a Placed slot in storage someone else owns, marked by a low tag bit. Assign, Append and
 * Reserve route all growth through Allocate, so a placed string moves to the heap as soon as it
 * must grow. SetLength keeps a terminator after every change. Release frees only heap buffers, and
 * copies or moves of a placed string copy its bytes.
 */
#include "CString.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

CString::Data* CString::Allocate(size_t nAlloc) {
    // Requests above 2^46 bytes throw bad_alloc without calling malloc.
    if (nAlloc > (size_t(1) << 46)) throw std::bad_alloc();
    // One byte beyond nAlloc holds the terminator.
    auto* p = static_cast<Data*>(std::malloc(offsetof(Data, text) + nAlloc + 1));
    if (!p) throw std::bad_alloc();
    p->nLength = 0;
    p->nAlloc = nAlloc;
    p->text[0] = 0;
    return p;
}

CString::CString(const char* psz) {
    if (psz) Assign(psz, std::strlen(psz));
}
CString::CString(const char* pch, int nLength) {
    // A null pointer or a length of zero or less gives an empty string.
    if (pch && nLength > 0) Assign(pch, static_cast<size_t>(nLength));
}
CString::CString(std::string_view text) {
    Assign(text.data(), text.size());
}
CString::CString(const CString& other) {
    Assign(other.GetString(), other.Size());
}
CString::~CString() {
    Release();
}

CString::CString(CString&& other) {
    // The slot's storage belongs to something else, so the new string needs bytes of its own.
    if (other.IsPlaced())
        Assign(other.GetString(), other.Size());
    else
        m_p = other.m_p;
    // The source is left empty; a placed source's slot is left as it was.
    other.m_p = nullptr;
}

char* CString::Text() noexcept {
    if (Placed* p = AsPlaced()) return p->text;
    Data* p = AsData();
    return p ? p->text : nullptr;
}

size_t CString::Capacity() const noexcept {
    // A placed slot has room for exactly its current text, so in-place changes can only keep or
    // shorten it.
    if (const Placed* p = AsPlaced()) return p->nLength;
    const Data* p = AsData();
    return p ? p->nAlloc : 0;
}

// The text must be there and hold at least nLength bytes of room.
void CString::SetLength(size_t nLength) noexcept {
    if (Placed* p = AsPlaced())
        p->nLength = static_cast<std::uint32_t>(nLength);
    else
        AsData()->nLength = nLength;
    // Needs a buffer to exist already: every caller first assigns, reserves or checks m_p.
    Text()[nLength] = 0;
}

void CString::Release() noexcept {
    // A placed string only drops its pointer.
    if (!IsPlaced()) std::free(m_p);
    m_p = nullptr;
}

CString& CString::operator=(const CString& other) {
    if (this != &other) Assign(other.GetString(), other.Size());
    return *this;
}

CString& CString::operator=(CString&& other) {
    if (this == &other) return *this;
    // A heap buffer is taken over only after this string's own buffer is freed.
    if (other.IsPlaced()) {
        Assign(other.GetString(), other.Size());
    } else {
        Release();
        m_p = other.m_p;
    }
    other.m_p = nullptr;
    return *this;
}

CString& CString::operator=(const char* psz) {
    // A null pointer assigns an empty string.
    Assign(psz ? psz : "", psz ? std::strlen(psz) : 0);
    return *this;
}

CString& CString::operator=(std::string_view text) {
    Assign(text.data(), text.size());
    return *this;
}

void CString::Empty() noexcept {
    Release();
}

void CString::Place(char* pSlot, std::string_view text) noexcept {
    static_assert(offsetof(Placed, text) == kPlacedHeader && alignof(Placed) <= 4);
    Release();
    const size_t n = text.size();
    // Release first so any heap buffer is freed; the header is then built in the caller's slot,
    // which must hold PlacedSize(n) bytes.
    Placed* p = new (pSlot) Placed;
    p->nLength = static_cast<std::uint32_t>(n);
    if (n) std::memcpy(p->text, text.data(), n);
    p->text[n] = 0;
    // The slot is 4-byte aligned, so its low bit is free to carry the tag.
    m_p = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) | kPlacedTag);
}

void CString::Assign(const char* pch, size_t nLength) {
    if (nLength == 0) {
        // Length zero frees the buffer instead of keeping an empty one.
        Empty();
        return;
    }
    // The text already in place counts as a fresh copy, and so does any growth of a placed string,
    // whose capacity is its length.
    if (Capacity() < nLength || pch == Text()) {
        // A fresh buffer of exactly the right size; the text may live inside the old one.
        Data* p = Allocate(nLength);
        std::memcpy(p->text, pch, nLength);
        // Freed only after the copy, because pch may point into the old buffer.
        Release();
        m_p = p;
    } else {
        // memmove because pch may lie inside this string's own text, for example when assigning a
        // suffix of itself.
        std::memmove(Text(), pch, nLength);
    }
    SetLength(nLength);
}

void CString::Reserve(size_t nAlloc) {
    // An empty string still allocates, even for nAlloc 0, so GetBuffer returns writable memory.
    if (m_p && Capacity() >= nAlloc) return;
    Data* p = Allocate(nAlloc);
    if (m_p) {
        const size_t n = Size();
        // n + 1 copies the terminator along with the text.
        std::memcpy(p->text, GetString(), n + 1);
        p->nLength = n;
        Release();
    }
    m_p = p;
}

char* CString::GetBuffer(int nMinBufLength) {
    const size_t want = nMinBufLength > 0 ? static_cast<size_t>(nMinBufLength) : 0;
    // The buffer never shrinks below the current text.
    Reserve(want > Size() ? want : Size());
    return Text();
}

char* CString::GetBufferSetLength(int nNewLength) {
    char* p = GetBuffer(nNewLength);
    SetLength(nNewLength > 0 ? static_cast<size_t>(nNewLength) : 0);
    return p;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (!m_p) return;
    size_t n = nNewLength < 0 ? std::strlen(Text()) : static_cast<size_t>(nNewLength);
    // A length larger than the buffer is cut down to its capacity.
    if (n > Capacity()) n = Capacity();
    SetLength(n);
}

CString& CString::operator+=(const char* psz) {
    if (psz) Append(psz, std::strlen(psz));
    return *this;
}

CString& CString::Append(const char* pch, size_t nLength) {
    if (nLength == 0) return *this;
    const size_t old = Size();
    const char* const text = GetString();
    // The range includes text + old, so an empty tail pointer counts as well. The bytes are copied
    // before Reserve can move the buffer.
    if (m_p && pch >= text && pch <= text + old) {
        // Appending (part of) itself: copy first, the buffer may move.
        CString copy(std::string_view(pch, nLength));
        return Append(copy.GetString(), nLength);
    }
    // Grows by half again. Example: 10 bytes plus 5 reserves 22, so the next 7 bytes appended need
    // no reallocation.
    if (Capacity() < old + nLength) Reserve(old + nLength + (old + nLength) / 2);
    std::memcpy(Text() + old, pch, nLength);
    SetLength(old + nLength);
    return *this;
}

int CString::Compare(const char* psz) const noexcept {
    return std::strcmp(GetString(), psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const noexcept {
    auto fold = [](unsigned char c) {
        // Only ASCII A to Z fold; other bytes, such as Shift_JIS lead bytes, compare as they are.
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
    };
    const auto* a = reinterpret_cast<const unsigned char*>(GetString());
    const auto* b = reinterpret_cast<const unsigned char*>(psz ? psz : "");
    for (;; ++a, ++b) {
        const unsigned char ca = fold(*a), cb = fold(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        // Both strings ended together with no difference found.
        if (ca == 0) return 0;
    }
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
