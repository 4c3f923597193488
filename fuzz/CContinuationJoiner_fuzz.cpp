// The URL continuation joiner loses no byte: its logical lines are the raw lines less exactly the
// line end of every continuing line, whichever way the lines are fed.
#include "JoinerCheck.h"
#include "LineJoiner.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CContinuationJoiner joiner;
    CheckJoiner(joiner, ContinuationCut, data, size);
    return 0;
}
