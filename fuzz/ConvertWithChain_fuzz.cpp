// A chain applied in blocks gives exactly what it gives of the whole text, or nothing when it does
// not apply to the whole text; the result's encoding holds that text.
#include "ApplyChain.h"
#include "ChainConversion.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
constexpr std::array<const char*, 15> kChains = {
    "cp932",
    "utf-8",
    "euc-jp",
    "iso-2022-jp",
    "qp+iso-2022-jp",
    "url+utf-8",
    "qp+cp932",
    "url+euc-jp",
    "utf-8+utf-8>cp932",
    "euc-jp+euc-jp>cp932",
    "cp932+cp932>windows-1252",
    "base64+utf-8",
    "esc-lost+iso-2022-jp",
    "mail+utf-8",
    "utf-8+utf-8>latin1",
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const CDecodeChain chain = *CDecodeChain::Parse(kChains[data[0] % kChains.size()]);
    const size_t nBlock = 1 + data[1] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::optional<std::string> whole = ApplyChain(chain, text);
    const std::optional<CChainText> result = ConvertWithChain(chain, text, {}, nBlock);
    if (whole.has_value() != result.has_value()) std::abort();
    if (!result) return 0;
    std::string got;
    DecodeCharset(result->bUtf8 ? CharsetKind::Utf8 : CharsetKind::Cp932, result->bytes, got);
    if (got != *whole) std::abort();
    return 0;
}
