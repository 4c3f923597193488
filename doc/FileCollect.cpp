// The file-collecting helpers over the POSIX file system. Tolva splits the pattern list and
// takes file names apart, as everywhere in the program.
#include "FileCollect.h"

#include "ExStringList.h"
#include "PumpMessage.h"
#include "StringList.h"
#include "tolva.h"

#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct FolderId {
    dev_t dev;
    ino_t ino;
};

// The folders being walked, outermost first: a link back to one of them would never end.
using Ancestors = std::vector<FolderId>;

enum class Kind { Other, Folder, Loop };

// What a path is, following symbolic links; a link that leads back into the walk is a Loop.
Kind Examine(const std::string& path, const Ancestors& chain, FolderId& id) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Kind::Other;
    id = {st.st_dev, st.st_ino};
    for (const FolderId& a : chain)
        if (a.dev == id.dev && a.ino == id.ino) return Kind::Loop;
    return Kind::Folder;
}

// Every entry name of a folder ("." and ".." included), read whole and the listing closed before
// any entry is walked, so a deep tree never holds more than one listing open.
bool ReadFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = readdir(dir))
        names.emplace_back(entry->d_name);
    closedir(dir);
    return true;
}

std::string Child(const std::string& parent, const std::string& name) {
    if (!parent.empty() && parent.back() == '/') return parent + name;
    return parent + "/" + name;
}

bool IsDotOrDotDot(const std::string& name) {
    return name == "." || name == "..";
}

bool Matches(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*") return true; // every name, with or without a dot
    // No escapes: a 0x5C in a Shift_JIS name is a trail byte, not a quoting backslash.
    return fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE) == 0;
}

template <class List> void Append(List* pList, const std::string& path) {
    pList->AddTail(CString(std::string_view(path)));
}

template <class List> void WalkPath(const std::string& path, List* pList, Ancestors& chain) {
    FolderId id{};
    const Kind kind = Examine(path, chain, id);
    if (kind == Kind::Other) {
        Append(pList, path);
        return;
    }
    std::vector<std::string> names;
    if (kind == Kind::Loop || !ReadFolder(path, names)) return;
    chain.push_back(id);
    for (const std::string& name : names) {
        PumpOneMessage();
        if (name[0] == '.') continue;
        WalkPath(Child(path, name), pList, chain);
    }
    chain.pop_back();
}

template <class List> void WalkFolder(const std::string& folder, List* pList, Ancestors& chain) {
    std::vector<std::string> names;
    if (!ReadFolder(folder, names)) return;
    struct stat st;
    const bool known = stat(folder.c_str(), &st) == 0;
    if (known) chain.push_back({st.st_dev, st.st_ino});
    for (const std::string& name : names) {
        PumpOneMessage();
        if (name[0] == '.') continue;
        const std::string child = Child(folder, name);
        FolderId id{};
        switch (Examine(child, chain, id)) {
        case Kind::Folder:
            WalkFolder(child, pList, chain);
            break;
        case Kind::Other:
            Append(pList, child);
            break;
        case Kind::Loop:
            break;
        }
    }
    if (known) chain.pop_back();
}

// Walks from pszStart with `walk`. A buffer that cannot be had ends the walk quietly; what was
// appended stays.
template <class List>
void WalkQuietly(const char* pszStart, List* pList, void (*walk)(const std::string&, List*, Ancestors&)) {
    try {
        Ancestors chain;
        walk(pszStart, pList, chain);
    } catch (const std::bad_alloc&) {
    }
}

void CollectPatterns(const CString& strFolder, const CString& strPatterns, CExStringList* pList, bool bFlat) {
    // All tokens first: the listings dispatch events, and a handler may start a scan of its own.
    std::vector<char> copy(strPatterns.GetString(),
                           strPatterns.GetString() + std::strlen(strPatterns.GetString()));
    copy.push_back(';');
    copy.push_back('\0');
    std::vector<std::string> tokens;
    for (char* token = mbstrtok(copy.data(), ";"); token; token = mbstrtok(nullptr, ";"))
        tokens.emplace_back(token);

    for (const std::string& token : tokens) {
        // strFolder + token, split where a listing would split it.
        const std::string full = std::string(strFolder.GetString()) + token;
        const size_t slash = full.rfind('/');
        const std::string prefix = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : full.substr(0, slash);
        const std::string pattern = full.substr(prefix.size());
        std::vector<std::string> names;
        if (!ReadFolder(folder, names)) continue;
        Ancestors chain;
        struct stat st;
        if (stat(folder.c_str(), &st) == 0) chain.push_back({st.st_dev, st.st_ino});
        for (const std::string& name : names) {
            if (!Matches(pattern, name)) continue;
            PumpOneMessage();
            const std::string child = prefix + name;
            FolderId id{};
            switch (Examine(child, chain, id)) {
            case Kind::Other:
                Append(pList, child);
                break;
            case Kind::Folder:
                if (!bFlat && !IsDotOrDotDot(name)) WalkPath(child, pList, chain);
                break;
            case Kind::Loop:
                break;
            }
        }
    }
}

} // namespace

void AddPathFiles(const char* pszPath, CStringList* pList) {
    WalkQuietly(pszPath, pList, WalkPath<CStringList>);
}

void AddPathFiles(const char* pszPath, CExStringList* pList) {
    WalkQuietly(pszPath, pList, WalkPath<CExStringList>);
}

void AddFolderFiles(const char* pszFolder, CStringList* pList) {
    WalkQuietly(pszFolder, pList, WalkFolder<CStringList>);
}

void AddFolderFiles(const char* pszFolder, CExStringList* pList) {
    WalkQuietly(pszFolder, pList, WalkFolder<CExStringList>);
}

void AddPatternFiles(const CString& strFolder, const CString& strPatterns, CExStringList* pList) {
    try {
        CollectPatterns(strFolder, strPatterns, pList, false);
    } catch (const std::bad_alloc&) {
    }
}

void AddPatternFilesFlat(const CString& strFolder, const CString& strPatterns, CExStringList* pList) {
    try {
        CollectPatterns(strFolder, strPatterns, pList, true);
    } catch (const std::bad_alloc&) {
    }
}

int GetArchiveType(const CString& strPath) {
    // Tolva splits Windows paths: hand it the backslash form ("/" is never part of a character).
    std::string path(strPath.GetString());
    for (char& c : path)
        if (c == '/') c = '\\';
    std::vector<char> name(path.size() + 1);
    GetFilename(path.c_str(), name.data());
    const size_t length = std::strlen(name.data());
    if (length < 4 || (length == 4 && name[0] == '.')) return -1;
    char last[5];
    for (size_t i = 0; i < 4; ++i) {
        const char c = name[length - 4 + i];
        last[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
    }
    last[4] = '\0';
    if (std::strcmp(last, ".lzh") == 0) return 0;
    if (std::strcmp(last, ".zip") == 0) return 1;
    if (std::strcmp(last, ".arj") == 0) return 2;
    if (std::strcmp(last, ".ish") == 0 || std::strcmp(last, ".log") == 0) return 3;
    return 255;
}
