// The URL continuation joiner loses no byte: its logical lines are the raw lines less exactly the
// line end of every line whose escape the next line completes, whichever way the lines are fed (see
// JoinReference.h).
#include "JoinerCheck.h"
#include "LineJoiner.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CContinuationJoiner joiner;
    CheckJoiner(joiner, true, data, size);
    return 0;
}
