// A file's bytes as text, and text written back in every form: nothing crashes; text keeps no zero
// byte and no bare LF when its first line end was one; whatever is written decodes back to what
// the text decodes to (CR LF made LF for the LF forms); a refusal points inside the text.
#include "TextFile.h"
#include "UnicodeText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::u16string Decoded(const std::string& bytes, TextEncoding encoding, bool bLf) {
    return Utf16FromBytes(bytes, encoding, bLf);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CTextFileForm read;
    if (TextFromFileBytes(text, read) == FileTextResult::Text) {
        if (std::memchr(text.data(), 0, text.size())) std::abort();
        if (read.bLfLineEnds && CountBareLf(text) != 0) std::abort();
    }

    for (TextEncoding from : {TextEncoding::Cp932, TextEncoding::Utf8}) {
        for (TextEncoding to : {TextEncoding::Cp932, TextEncoding::Utf8}) {
            for (bool bLf : {false, true}) {
                std::string out;
                CUnwritableText where;
                if (!AppendFileText(text, from, {to, bLf}, out, where, 7)) {
                    if (where.nOffset >= text.size() || where.nLine < 7) std::abort();
                    continue;
                }
                // A UTF-8 text written as UTF-8 keeps even its bytes that do not decode.
                if (from == to && !bLf && out != text) std::abort();
                if (Decoded(out, to, false) != Decoded(text, from, bLf)) std::abort();
            }
        }
    }
    return 0;
}
