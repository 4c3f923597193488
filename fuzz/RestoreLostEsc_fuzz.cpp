// The validated restoration only ever puts ESC bytes back: taking them out again (or writing its
// marker in their place) gives the input, and it never touches an input that holds no kanji-in.
#include "RestoreLostEsc.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const EscRepair repair = data[0] % 3 == 0   ? EscRepair::Lost
                             : data[0] % 3 == 1 ? EscRepair::QuestionMark
                                                : EscRepair::Caret;
    const std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string marker = repair == EscRepair::QuestionMark ? "?"
                               : repair == EscRepair::Caret      ? "^["
                                                                 : "";
    std::string out;
    const size_t runs = RestoreLostEsc(in, repair, out);
    // Every ESC that the input did not have stands where a marker stood.
    std::string back;
    size_t inEsc = 0;
    for (const char c : in)
        inEsc += c == '\x1b';
    size_t outEsc = 0;
    for (const char c : out) {
        if (c == '\x1b') {
            ++outEsc;
            back += marker;
        } else {
            back += c;
        }
    }
    std::string inMarked;
    for (const char c : in)
        inMarked += c == '\x1b' ? marker : std::string(1, c);
    if (back != inMarked || outEsc < inEsc + runs) std::abort();
    if (runs == 0 && out != in) std::abort();
    if (in.find('$') == std::string::npos && in.find("(I") == std::string::npos && runs != 0) std::abort();
    return 0;
}
