// euc2sjis never makes the string longer, never writes past its terminator, returns its argument,
// and gives what the unit rules give when spelled out unit by unit.
// The engine under it, keeping what it cannot convert, gives the plain keeping converter's result.
#include "InPlaceCheck.h"
#include "KanjiKeepCheck.h"
#include "KanjiReference.h"
#include "tolva.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckInPlace(data, size, euc2sjis, reference::euc2sjis);
    CheckKeeping(data, size, tolva::euc_to_sjis, reference::EucKeeping);
    return 0;
}
