// euc2sjis never makes the string longer, never writes past its terminator, returns its argument,
// and gives what the unit rules give when spelled out unit by unit.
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
    std::vector<char> buffer(text.size() + 1 + 16, '\x5a');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    if (euc2sjis(buffer.data()) != buffer.data()) std::abort();
    const size_t n = std::strlen(buffer.data());
    if (n > text.size()) std::abort();
    for (size_t i = text.size() + 1; i < buffer.size(); ++i)
        if (buffer[i] != '\x5a') std::abort();
    if (std::string(buffer.data(), n) != reference::euc2sjis(text)) std::abort();
    return 0;
}
