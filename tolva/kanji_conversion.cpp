// jis2sjis and euc2sjis: the conversion engine on a zero-terminated string, ending the string at
// the first pair or unit that cannot be converted, as other programs that call them expect.
#include "tolva.h"

#include "kanji_engine.h"

#include <cstring>

extern "C" char* jis2sjis(char* text) {
    auto* s = reinterpret_cast<unsigned char*>(text);
    s[tolva::jis_to_sjis(s, std::strlen(text), tolva::on_invalid::stop)] = 0;
    return text;
}

extern "C" char* euc2sjis(char* text) {
    auto* s = reinterpret_cast<unsigned char*>(text);
    s[tolva::euc_to_sjis(s, std::strlen(text), tolva::on_invalid::stop)] = 0;
    return text;
}
