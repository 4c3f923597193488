// jis2sjis never makes the string longer, never writes past its terminator, returns its argument,
// and gives what the escape and pair rules give when spelled out pair by pair.
// The engine under it, keeping what it cannot convert, gives the plain keeping converter's result.
#include "InPlaceCheck.h"
#include "KanjiKeepCheck.h"
#include "KanjiReference.h"
#include "tolva.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckInPlace(data, size, jis2sjis, reference::jis2sjis);
    CheckKeeping(data, size, tolva::jis_to_sjis, reference::JisKeeping);
    return 0;
}
