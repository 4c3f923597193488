// The soft line break joiner loses no byte: its logical lines are the raw lines less exactly the
// three bytes of every soft break, whichever way the lines are fed (see JoinReference.h).
#include "JoinerCheck.h"
#include "LineJoiner.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSoftBreakJoiner joiner;
    CheckJoiner(joiner, false, data, size);
    return 0;
}
