// euc2sjis never makes the string longer, never writes past its terminator, returns its argument,
// and gives what the unit rules give when spelled out unit by unit.
#include "InPlaceCheck.h"
#include "KanjiReference.h"
#include "tolva.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckInPlace(data, size, euc2sjis, reference::euc2sjis);
    return 0;
}
