// GetFilename, GetDirectory and GetExtension into buffers of exactly the path's size: the
// directory and the file name put together give the whole path in capitals, and the extension
// ends the file name.
#include "tolva.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    std::vector<char> name(path.size() + 1), directory(path.size() + 1), extension(path.size() + 1);
    GetFilename(path.c_str(), name.data());
    GetDirectory(path.c_str(), directory.data());
    GetExtension(path.c_str(), extension.data());

    std::vector<char> upper(path.begin(), path.end());
    upper.push_back('\0');
    mbstrupr(upper.data());
    if (std::string(directory.data()) + name.data() != upper.data()) abort();
    const size_t nl = strlen(name.data()), el = strlen(extension.data());
    if (el > nl || memcmp(name.data() + nl - el, extension.data(), el) != 0) abort();
    if (el > 0 && name[nl - el - 1] != '.') abort();

    // In place: the output may be the path's own buffer.
    std::vector<char> same(path.begin(), path.end());
    same.push_back('\0');
    GetFilename(same.data(), same.data());
    if (strcmp(same.data(), name.data()) != 0) abort();
    return 0;
}
