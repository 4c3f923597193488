// parse_filename with arbitrary specifications, outputs of exactly the documented sizes. Look-ups
// go to the real file system from the working directory, as in use.
#include "tolva.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    std::vector<char> specification(text.begin(), text.end());
    specification.push_back('\0');
    std::vector<char> directory(255 + text.size() + 2, '#'), name(std::max<size_t>(text.size() + 1, 4), '#');
    const int result = parse_filename(directory.data(), name.data(), specification.data());
    if (result != 0 && result != 1) abort();
    if (strlen(specification.data()) != text.size()) abort(); // changed in place, never in length
    if (result == 0) {
        if (!memchr(directory.data(), 0, directory.size()) || !memchr(name.data(), 0, name.size())) abort();
        const size_t dl = strlen(directory.data());
        if (dl == 0 || directory[dl - 1] != '\\') abort();
    }
    return 0;
}
