// RestoreEscLine puts one ESC before every "$B" and "(B" and changes nothing else, and its length
// is the one RestoreEscLength tells.
#include "RestoreEscLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string expected;
    for (size_t i = 0; i < size; ++i) {
        if ((line[i] == '$' || line[i] == '(') && i + 1 < size && line[i + 1] == 'B') expected += '\x1b';
        expected += line[i];
    }
    std::string restored = line;
    RestoreEscLine(restored);
    if (restored != expected || RestoreEscLength(line) != expected.size()) std::abort();
    return 0;
}
