// The soft line break joiner loses no byte: its logical lines are the raw lines less exactly the
// three bytes of every soft break, whichever way the lines are fed.
#include "LineJoiner.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Cuts the input after each LF and feeds the lines, copied or in place as the first byte picks;
// the joined text must be the raw text less exactly what the rule cuts from each line.
void CheckJoiner(CLineJoiner& joiner, JoinRule rule, const uint8_t* data, size_t size)
{
    if (size == 0) return;
    const unsigned pattern = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string expected, joined;
    unsigned k = 0;
    for (size_t start = 0; start < text.size(); ++k) {
        const size_t lf = text.find('\n', start);
        const size_t end = lf == std::string::npos ? text.size() : lf + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        const size_t cut = rule(line);
        if (cut > line.size()) std::abort();
        expected += line.substr(0, line.size() - cut);
        const bool bHeldBefore = joiner.IsHolding();
        const auto logical = (pattern >> (k % 8)) & 1 ? joiner.FeedInPlace(line) : joiner.Feed(line);
        if (logical.has_value() == (cut != 0)) std::abort(); // a continuing line emits nothing
        if (logical) {
            if (!bHeldBefore && logical->size() != line.size()) std::abort();
            joined.append(logical->data(), logical->size());
        }
        if (joiner.IsHolding() != (cut != 0)) std::abort();
    }
    if (const auto last = joiner.Finish()) joined.append(last->data(), last->size());
    if (joiner.IsHolding() || joined != expected) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSoftBreakJoiner joiner;
    CheckJoiner(joiner, SoftBreakCut, data, size);
    return 0;
}
