// jis2sjis never makes the string longer, never writes past its terminator, returns its argument,
// and gives what the escape and pair rules give when spelled out pair by pair.
#include "KanjiReference.h"
#include "tolva.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = std::string(reinterpret_cast<const char*>(data), size).c_str();
    // Exactly the string and its terminator, then guard bytes.
    std::vector<char> buffer(text.size() + 1 + 16, '\x5a');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    if (jis2sjis(buffer.data()) != buffer.data()) std::abort();
    const size_t n = std::strlen(buffer.data());
    if (n > text.size()) std::abort();
    for (size_t i = text.size() + 1; i < buffer.size(); ++i)
        if (buffer[i] != '\x5a') std::abort();
    if (std::string(buffer.data(), n) != reference::jis2sjis(text)) std::abort();
    return 0;
}
