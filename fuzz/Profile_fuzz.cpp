// The INI engine on arbitrary file bytes: reading never fails badly, a write reads back exactly
// what was written, leaves every other section as it was, and name lists fit their buffer.
#include "Profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

bool SameName(std::string_view a, std::string_view b) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        return s;
    };
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::string FuzzFile() {
    const char* dir = std::getenv("TMPDIR");
    const std::string base = dir && *dir ? dir : "/tmp";
    return base + "/vux-profile-fuzz-" + std::to_string(::getpid()) + ".ini";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned flags = data[0];
    // Fields separated by NUL: section, key, value, a second section and key, then the file text.
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string fields[5];
    for (std::string& f : fields) {
        size_t nul = rest.find('\0');
        if (nul == std::string_view::npos) break;
        f.assign(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    const std::string_view text = rest;
    const char* section = fields[0].c_str();
    const char* key = (flags & 1) ? nullptr : fields[1].c_str();
    const char* value = (flags & 2) ? nullptr : fields[2].c_str();
    const char* section2 = fields[3].c_str();
    const char* key2 = fields[4].c_str();

    CString before2, after2, got;
    const bool bHad2 = ReadProfileText(text, section2, key2, before2);
    (void)ParseProfileInt(before2, 7);

    std::string result;
    if (WriteProfileText(text, section, key, value, result)) {
        if (key) {
            const bool bFound = ReadProfileText(result, section, key, got);
            if (value && (!bFound || got.View() != std::string_view(value))) std::abort();
        }
        if (!SameName(section, section2)) {
            const bool bHas2 = ReadProfileText(result, section2, key2, after2);
            if (bHad2 != bHas2 || before2.View() != after2.View()) std::abort();
        }
        // Writing the same again changes nothing.
        std::string twice;
        if (key && value && (!WriteProfileText(result, section, key, value, twice) || twice != result))
            std::abort();
    }

    // Name lists through the file functions, into a buffer of a size the input chooses.
    static const std::string path = FuzzFile();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        const DWORD nSize = (flags >> 2) & 63u;
        std::vector<char> buf(nSize + 8, '\x7f');
        DWORD n = GetPrivateProfileString(nullptr, nullptr, "", buf.data(), nSize, path.c_str());
        // Each name ends in a zero and the list in a second one: right after the last name when it
        // fits, after the cut name when it does not.
        if (nSize >= 2 && (n > nSize - 1 || buf[n] != '\0' ||
                           !((n + 1 < nSize && buf[n + 1] == '\0') || (n > 0 && buf[n - 1] == '\0'))))
            std::abort();
        if (nSize < 2 && n != 0) std::abort();
        for (size_t i = nSize; i < buf.size(); ++i)
            if (buf[i] != '\x7f') std::abort(); // nothing written past the buffer
        n = GetPrivateProfileString(section, nullptr, "", buf.data(), nSize, path.c_str());
        if (nSize >= 2 && (n > nSize - 1 || buf[n] != '\0')) std::abort();
        n = GetPrivateProfileString(section, key2, "default", buf.data(), nSize, path.c_str());
        if (nSize >= 1 && (n > nSize - 1 || buf[n] != '\0')) std::abort();
        std::remove(path.c_str());
    }
    return 0;
}
