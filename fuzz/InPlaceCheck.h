// The check shared by the in-place line transforms: the text (up to its first zero byte) and its
// terminator, then guard bytes, go through the transform, which must not make the text longer, must
// write nothing past the terminator, must give what the plain reference gives and, where it returns
// a pointer, must return its argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Returns the transformed text.
template <class Transform, class Reference>
std::string CheckInPlace(const uint8_t* data, size_t size, Transform transform, Reference reference) {
    const std::string text = std::string(reinterpret_cast<const char*>(data), size).c_str();
    std::vector<char> buffer(text.size() + 1 + 16, '\x5a');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    if constexpr (std::is_pointer_v<decltype(transform(buffer.data()))>) {
        if (transform(buffer.data()) != buffer.data()) std::abort();
    } else {
        transform(buffer.data());
    }
    const std::string result = buffer.data();
    if (result.size() > text.size()) std::abort();
    for (size_t i = text.size() + 1; i < buffer.size(); ++i)
        if (buffer[i] != '\x5a') std::abort();
    if (result != reference(text)) std::abort();
    return result;
}
