// Loading arbitrary bytes into a line list: it never crashes and never allocates ahead of the
// data; a failed load leaves the list as it was; whatever loads stores again in the canonical
// form, which is the consumed input itself when that was canonical and shorter otherwise.
#include "Archive.h"
#include "ExStringList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string Store(CExStringList& list) {
    std::string bytes;
    CArchive ar(bytes, CArchive::store);
    list.Serialize(ar);
    ar.Close();
    return bytes;
}

bool SameLines(const CExStringList& a, const CExStringList& b) {
    if (a.GetCount() != b.GetCount()) return false;
    POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition();
    while (pa && pb)
        if (a.GetNext(pa).View() != b.GetNext(pb).View()) return false;
    return !pa && !pb;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CExStringList list;
    list.AddTail("existing line");
    CArchive ar(input);
    try {
        list.Serialize(ar);
    } catch (const CArchiveException&) {
        Check(list.GetCount() == 1 && list.GetHead() == "existing line");
        return 0;
    }
    const size_t consumed = ar.GetPosition();
    // Every loaded line took at least its one-byte prefix; no line is longer than its input.
    Check(consumed <= size);
    Check(static_cast<size_t>(list.GetCount() - 1) <= consumed);
    list.RemoveHead();

    const std::string stored = Store(list);
    Check(stored.size() <= consumed);
    if (stored.size() == consumed) Check(stored == input.substr(0, consumed));

    CExStringList again;
    CArchive reload{std::string_view(stored)};
    again.Serialize(reload);
    Check(reload.GetPosition() == stored.size());
    Check(SameLines(list, again));
    Check(Store(again) == stored);
    return 0;
}
