// A growable byte buffer that does not clear what it allocates: the converters write every byte
// they keep, and large buffers are reused from one block of input to the next.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

class CByteBuffer {
public:
    char* Data() noexcept { return m_data.get(); }
    const char* Data() const noexcept { return m_data.get(); }
    size_t Size() const noexcept { return m_nSize; }
    size_t Capacity() const noexcept { return m_nCapacity; }
    bool IsEmpty() const noexcept { return m_nSize == 0; }

    void Clear() noexcept { m_nSize = 0; }
    // Room for at least `capacity` bytes, keeping the current ones.
    void Reserve(size_t capacity) {
        if (capacity <= m_nCapacity) return;
        // Exactly what is asked the first time; at least double after that.
        const size_t grown = m_nCapacity == 0             ? capacity
                             : capacity > m_nCapacity * 2 ? capacity
                                                          : m_nCapacity * 2;
        std::unique_ptr<char[]> data(new char[grown]);
        if (m_nSize) std::memcpy(data.get(), m_data.get(), m_nSize);
        m_data = std::move(data);
        m_nCapacity = grown;
    }
    // The size becomes n; bytes past the old size are left for the caller to write.
    void Resize(size_t n) {
        Reserve(n);
        m_nSize = n;
    }
    void Append(const char* data, size_t length) {
        if (length == 0) return; // an empty buffer has no data pointer to copy from
        if (length > m_nCapacity - m_nSize) Reserve(m_nSize + length);
        std::memcpy(m_data.get() + m_nSize, data, length);
        m_nSize += length;
    }

private:
    std::unique_ptr<char[]> m_data;
    size_t m_nSize = 0;
    size_t m_nCapacity = 0;
};
