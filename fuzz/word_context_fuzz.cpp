// getSF, gettoken, wordcheck and Rekkc with arbitrary texts, offsets and modes: nothing is read
// or written outside the strings and buffers, and every result is one the routine can give.
// gettoken's output gets exactly the room its header documents: the longest word that strword
// finds in the text, and the terminator.
// Input: eight parameter bytes, then the text (the pattern is cut from its end).
#include "tolva.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const auto* p = reinterpret_cast<const int8_t*>(data);
    const char* rest = reinterpret_cast<const char*>(data + 8);
    const std::string text(rest, strnlen(rest, size - 8));
    const size_t cut = text.empty() ? 0 : static_cast<uint8_t>(p[7]) % (text.size() + 1);
    const std::string pattern = text.substr(text.size() - std::min<size_t>(cut, 6));
    const int modes[] = {0, 1, 2, 3, 11, 13, 21, 23, 31, 33, 7};
    const int mode = modes[static_cast<uint8_t>(p[0]) % 11];
    const int offset = p[1] + static_cast<int>(text.size() / 2);
    const int length = p[2];

    for (int m = 0; m <= 2; ++m) {
        const char* boundary = getSF(m, text.c_str());
        if (boundary < text.c_str() || boundary > text.c_str() + text.size()) abort();
    }

    std::string words = text;
    size_t longest = 0;
    for (char* word = strword(words.data()); word; word = strword(nullptr))
        longest = std::max(longest, std::strlen(word));
    std::vector<char> output(longest + 1, 'x'); // ASan finds a write past it
    gettoken(p[3], p[4] & 1, offset, 0, text.c_str(), output.data());
    if (strnlen(output.data(), output.size()) == output.size()) abort();

    const int rejected = wordcheck(mode, text.c_str(), offset, length);
    if (rejected != 0 && rejected != 1) abort();

    const int types[] = {1, 11, 0, -9, 2, 12, -1, -10, 5};
    const int type = types[static_cast<uint8_t>(p[5]) % 9];
    const int result = Rekkc(type, p[6] & 1, mode, offset, length, text.c_str(), pattern.c_str());
    if (result != 0 && result != 1) abort();
    return 0;
}
