/*
 * Reads and writes INI-style profile files with the meaning of the Windows private-profile calls.
 * Each call loads the file afresh into an IniDoc, a list of lines kept byte for byte with what
 * each means (section header, key or other), so a write changes only the lines it touches and
 * keeps comments, spacing and line ends. Section and key names match ignoring ASCII case, and the
 * first match wins. Writes are queued in a CProfileBatch, and Commit rereads the file, applies
 * them in order, and replaces the file through CFileWriter only when its text changes.
 */
#include "Profile.h"

#include "FileWriter.h"
#include "WinAppBase.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only space and tab count as blanks; any other byte is part of a name or value.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Only A to Z are folded; bytes 0x80 and above compare as they are.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths must match first, then each byte is compared after folding, so "Window" and "WINDOW"
// match.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// Either byte would split a stored line in two when the file is parsed again.
bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// One line of the file exactly as read (line end included), with what it means.
struct IniLine {
    enum Kind { Other, Section, Key };
    // Kept unchanged so that Text() gives back the file exactly, for lines no write touched.
    std::string raw;
    Kind kind = Other;
    std::string name;     // section or key name, blanks trimmed
    // Offsets count into Body(), which is a prefix of raw, so they index raw as well; the value
    // may start with blanks.
    size_t nValue = 0;    // Key: where the value starts in raw (after "=")
    // Always Body().size(), so raw.substr(nValueEnd) is exactly the line end.
    size_t nValueEnd = 0; // Key: where it ends (before the line end)

    bool IsBlankLine() const { return TrimBlanks(Body()).empty(); }
    // raw without its line end
    std::string_view Body() const {
        std::string_view s(raw);
        if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        return s;
    }
    // Lines are split after each LF, so only the file's last line can lack one.
    bool HasLineEnd() const { return !raw.empty() && raw.back() == '\n'; }
};

// For "  key = value\r\n": start 2, rest "key = value", '=' at 4, name "key", nValue 2+4+1 = 7,
// nValueEnd 13.
void ParseLine(IniLine& line, bool bFirst) {
    std::string_view body = line.Body();
    size_t start = 0;
    // Skipped only on the first line, so a file saved with a byte-order mark still has its first
    // header or key recognized.
    if (bFirst && body.substr(0, 3) == "\xEF\xBB\xBF") start = 3; // UTF-8 byte-order mark
    while (start < body.size() && IsBlank(body[start]))
        ++start;
    std::string_view rest = body.substr(start);
    line.kind = IniLine::Other;
    line.name.clear();
    // Blank lines and ';' comments stay Other and are kept untouched.
    if (rest.empty() || rest.front() == ';') return;
    if (rest.front() == '[') {
        // Text after the first ']' is ignored: "[Main] ; note" is section "Main". A '[' with no
        // ']' leaves the line Other, even if it has '='.
        size_t close = rest.find(']');
        if (close == std::string_view::npos) return;
        line.kind = IniLine::Section;
        line.name = TrimBlanks(rest.substr(1, close - 1));
        return;
    }
    // The first '=' splits, so "a=b=c" is key "a" with value "b=c"; "=x" has an empty key and
    // stays Other.
    size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return;
    std::string_view key = TrimBlanks(rest.substr(0, eq));
    if (key.empty()) return;
    line.kind = IniLine::Key;
    line.name = key;
    line.nValue = start + eq + 1;
    line.nValueEnd = body.size();
}

// The value of a key line as the caller sees it: blanks trimmed, one pair of quotes dropped.
std::string_view ValueOf(const IniLine& line) {
    std::string_view raw(line.raw);
    // "k = 'a b' " trims to "'a b'" and then gives "a b"; mismatched quotes such as "\"a'" are
    // kept.
    std::string_view v = TrimBlanks(raw.substr(line.nValue, line.nValueEnd - line.nValue));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// The text stored for a value so that ValueOf gives it back unchanged.
std::string StoredValue(std::string_view value) {
    // Quotes only a value that trimming or quote dropping would change: " x" is stored as "\"
    // x\"", and "\"q\"" as "\"\"q\"\"", which ValueOf turns back into "\"q\"".
    bool bQuote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                     (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                                      value.back() == value.front()));
    if (!bQuote) return std::string(value);
    std::string s;
    s.reserve(value.size() + 2);
    s += '"';
    s += value;
    s += '"';
    return s;
}

struct IniDoc {
    std::vector<IniLine> lines;

    static IniDoc Parse(std::string_view text) {
        IniDoc doc;
        size_t pos = 0;
        // An empty text gives no lines; the last line may lack its LF.
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
            IniLine line;
            line.raw.assign(text.substr(pos, end - pos));
            // Only the document's first line may carry the byte-order mark.
            ParseLine(line, doc.lines.empty());
            doc.lines.push_back(std::move(line));
            pos = end;
        }
        return doc;
    }

    std::string Text() const {
        size_t n = 0;
        for (const IniLine& l : lines)
            n += l.raw.size();
        std::string s;
        s.reserve(n);
        for (const IniLine& l : lines)
            s += l.raw;
        return s;
    }

    // The line end new lines get: the file's own (CR LF for a file written on Windows).
    std::string_view LineEnd() const {
        // Taken from the first line that has an end: CR LF when the byte before its LF is CR; with
        // no line ends at all, LF.
        for (const IniLine& l : lines)
            if (l.HasLineEnd()) return l.raw.size() >= 2 && l.raw[l.raw.size() - 2] == '\r' ? "\r\n" : "\n";
        return "\n";
    }

    // Index of the first header of the section, or npos.
    size_t FindSection(std::string_view section) const {
        // With duplicate headers only the first is found, so keys under a later duplicate are
        // never read or written.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == IniLine::Section && EqualNoCase(lines[i].name, section)) return i;
        return npos;
    }
    // One past the section's last line: the next header or the end.
    size_t SectionEnd(size_t header) const {
        // Lines before the first header belong to no section and no lookup reaches them.
        size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != IniLine::Section)
            ++i;
        return i;
    }
    size_t FindKey(size_t header, std::string_view key) const {
        size_t end = SectionEnd(header);
        for (size_t i = header + 1; i < end; ++i)
            if (lines[i].kind == IniLine::Key && EqualNoCase(lines[i].name, key)) return i;
        return npos;
    }

    const IniLine* Find(std::string_view section, std::string_view key) const {
        // Names are trimmed here, so " Main " finds "[Main]".
        size_t h = FindSection(TrimBlanks(section));
        if (h == npos) return nullptr;
        size_t k = FindKey(h, TrimBlanks(key));
        return k == npos ? nullptr : &lines[k];
    }

    void Insert(size_t at, std::string body) {
        // The line before must end, or the new line would join it.
        if (at > 0 && !lines[at - 1].HasLineEnd()) lines[at - 1].raw += LineEnd();
        IniLine line;
        line.raw = std::move(body);
        line.raw += LineEnd();
        ParseLine(line, at == 0);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    }

    // Applies one write with WritePrivateProfileString's meaning; the names are already checked.
    void Apply(std::string_view section, const std::optional<std::string>& key,
               const std::optional<std::string>& value) {
        // A missing key deletes the whole first matching section, header through SectionEnd; a
        // missing value deletes only the first matching key line.
        section = TrimBlanks(section);
        size_t h = FindSection(section);
        if (!key) {
            if (h != npos)
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(h),
                            lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(h)));
            return;
        }
        std::string_view k = TrimBlanks(*key);
        if (h == npos) {
            if (!value) return;
            // A missing section is appended at the end with its key; deleting from a missing
            // section does nothing.
            Insert(lines.size(), "[" + std::string(section) + "]");
            Insert(lines.size(), std::string(k) + "=" + StoredValue(*value));
            return;
        }
        size_t i = FindKey(h, k);
        if (i != npos) {
            if (!value) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
            IniLine& line = lines[i];
            // Saved before the resize below cuts it off.
            std::string lineEnd = line.raw.substr(line.nValueEnd);
            // For "key = old\n": nValue 4 points at the blank, keep moves to 5, and the line
            // becomes "key = " + "new" + "\n".
            size_t keep = line.nValue; // "key = old" keeps its spacing: "key = new"
            while (keep < line.nValueEnd && IsBlank(line.raw[keep]))
                ++keep;
            line.raw.resize(keep);
            line.raw += StoredValue(*value);
            line.raw += lineEnd;
            // Reparsed so nValue and nValueEnd fit the new value.
            ParseLine(line, i == 0);
            return;
        }
        if (!value) return;
        // After the section's last line that is not blank, so blank lines between sections stay.
        size_t at = SectionEnd(h);
        while (at > h + 1 && lines[at - 1].IsBlankLine())
            --at;
        Insert(at, std::string(k) + "=" + StoredValue(*value));
    }

    static constexpr size_t npos = static_cast<size_t>(-1);
};

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file; Missing when it does not exist. Only a regular file is read: anything
// else at the path (a FIFO, a device) is not even opened, so it neither blocks nor changes.
ReadResult ReadFile(const char* path, std::string& text) {
    struct stat st {};
    // ENOTDIR counts as missing: a folder on the path is a file, so there is no profile there.
    if (::stat(path, &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    // Checked before opening, so a FIFO or device is never opened.
    if (!S_ISREG(st.st_mode)) return ReadResult::Failed;
    // O_NONBLOCK keeps a FIFO that appeared since the stat from blocking the open; the fstat below
    // checks the type again.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    text.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// The file as it is now, read afresh. Missing, unreadable or not a regular file: an empty
// document, with *pResult saying which.
IniDoc LoadDoc(const char* path, ReadResult* pResult = nullptr) {
    // A null or empty path reads as a missing file.
    if (pResult) *pResult = ReadResult::Missing;
    if (!path || !*path) return {};
    std::string text;
    ReadResult r = ReadFile(path, text);
    if (pResult) *pResult = r;
    // A failed read also gives an empty document: reads then see their defaults, and only Commit
    // refuses to write.
    return r == ReadResult::Ok ? IniDoc::Parse(text) : IniDoc{};
}

bool ValidSection(const char* s) {
    // A ']' in the name would end the header early: "a]b" would be read back as "a".
    return s && !HasLineBreak(s) && !std::strchr(s, ']');
}

bool ValidKey(const char* k) {
    // An '=' would split the key elsewhere, and a leading '[' or ';' would make the line a header
    // or a comment; an all-blank key would not parse as a key at all.
    if (!k || HasLineBreak(k) || std::strchr(k, '=')) return false;
    std::string_view t = TrimBlanks(k);
    return !t.empty() && t.front() != '[' && t.front() != ';';
}

bool ValidWrite(const char* section, const char* key, const char* value) {
    // A null key (delete a section) or null value (delete a key) passes; only a value with a line
    // break is refused.
    return ValidSection(section) && (!key || ValidKey(key)) && (!value || !HasLineBreak(value));
}

// Makes every missing folder of dir (mode 0700, as for a configuration folder).
bool MakeFolders(const std::string& dir) {
    // Builds parents first, so for "/a/b/c" with only "/a" there, "/a/b" is made, then "/a/b/c".
    // EEXIST is accepted when something else made the folder in between; an existing non-folder
    // fails.
    if (dir.empty()) return true;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash))) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// Replaces the profile with text. Only a regular file (or a link to one) is written; the folder is
// made first when it is missing. errno says why it failed.
bool ReplaceFile(const std::string& path, const std::string& text) {
    const size_t slash = path.find_last_of('/');
    // A file right under "/" has "/" as its folder; a bare name has no folder to make.
    if (slash != std::string::npos && !MakeFolders(path.substr(0, slash == 0 ? 1 : slash))) return false;
    CFileWriter writer;
    CFileWriter::Options options;
    options.pszTempTag = AfxGetApp()->m_pszExeName;
    // A FIFO or device at the profile's path fails rather than being written.
    options.bAllowSpecialFiles = false;
    if (writer.Open(path.c_str(), options) && writer.Write(text.data(), text.size()) && writer.Commit())
        return true;
    // GetErrno holds the reason from whichever step failed, since each returns false through Fail.
    errno = writer.GetErrno();
    return false;
}

// Cuts to nSize - 1 bytes and always ends with a zero; the count excludes it, so "hello" into 4
// bytes gives "hel" and 3.
DWORD CopyOut(std::string_view s, char* out, DWORD nSize) {
    if (!out || nSize == 0) return 0;
    size_t n = s.size() < nSize - 1 ? s.size() : nSize - 1;
    if (n) std::memcpy(out, s.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

// A list of names, each zero-terminated, ended by a second zero; cut to fit with the same ending.
DWORD CopyOutList(const std::vector<std::string_view>& names, char* out, DWORD nSize) {
    if (!out || nSize == 0) return 0;
    if (nSize == 1) {
        out[0] = '\0';
        return 0;
    }
    size_t pos = 0;
    for (std::string_view name : names) {
        // With {"ab","cd"} and nSize 6: "ab\0" leaves pos 3, and 3 + 2 + 2 > 6, so "c" is copied,
        // out is "ab\0c\0\0" and 4 is returned.
        if (pos + name.size() + 2 > nSize) {
            // Does not fit with the closing zero: cut it, the pair of zeros in the last two bytes.
            const size_t last = nSize - 2;
            if (pos < last) std::memcpy(out + pos, name.data(), last - pos);
            out[last] = '\0';
            out[last + 1] = '\0';
            return static_cast<DWORD>(last);
        }
        if (!name.empty()) std::memcpy(out + pos, name.data(), name.size());
        pos += name.size();
        out[pos++] = '\0';
    }
    out[pos] = '\0';
    // nSize is at least 2 here, so out[1] is inside the buffer.
    if (pos == 0) out[1] = '\0'; // an empty list is two zeros as well
    return static_cast<DWORD>(pos);
}

} // namespace

// Takes an optional sign, then "0x" hex or decimal digits, stopping at the first other byte:
// "12abc" gives 12, "abc" gives 0, and only a null or blank string gives nDefault. The sum is kept
// in 32 bits, so "-0x10" gives 0 - 16 = -16 and larger values wrap.
int ParseProfileInt(const char* psz, int nDefault) {
    if (!psz) return nDefault;
    std::string_view s = TrimBlanks(psz);
    if (s.empty()) return nDefault;
    size_t i = 0;
    bool bNegative = false;
    if (s[i] == '+' || s[i] == '-') bNegative = s[i++] == '-';
    std::uint32_t value = 0;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        for (i += 2; i < s.size(); ++i) {
            char c = s[i];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                break;
            value = value * 16u + d;
        }
    } else {
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            value = value * 10u + static_cast<unsigned>(s[i] - '0');
    }
    if (bNegative) value = 0u - value;
    return static_cast<int>(value);
}

bool ReadProfileValue(const char* pszFileName, const char* pszSection, const char* pszKey, CString& value) {
    // A missing file or section reads as an absent key.
    if (!pszSection || !pszKey) return false;
    IniDoc doc = LoadDoc(pszFileName);
    const IniLine* line = doc.Find(pszSection, pszKey);
    if (!line) return false;
    std::string_view v = ValueOf(*line);
    value = CString(v);
    return true;
}

bool ReadProfileText(std::string_view text, const char* pszSection, const char* pszKey, CString& value) {
    if (!pszSection || !pszKey) return false;
    IniDoc doc = IniDoc::Parse(text);
    const IniLine* line = doc.Find(pszSection, pszKey);
    if (!line) return false;
    value = CString(ValueOf(*line));
    return true;
}

bool WriteProfileText(std::string_view text, const char* pszSection, const char* pszKey, const char* pszValue,
                      std::string& result) {
    // On refusal result is left untouched.
    if (!ValidWrite(pszSection, pszKey, pszValue)) return false;
    IniDoc doc = IniDoc::Parse(text);
    std::optional<std::string> key, value;
    if (pszKey) key = pszKey;
    // A value only counts with a key; without a key the section is deleted.
    if (pszKey && pszValue) value = pszValue;
    doc.Apply(pszSection, key, value);
    result = doc.Text();
    return true;
}

DWORD GetPrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                              char* lpReturnedString, DWORD nSize, const char* lpFileName) {
    IniDoc doc = LoadDoc(lpFileName);
    // Null section lists every section header in file order, duplicates included; null key lists
    // the keys of the first matching section.
    if (!lpAppName) {
        std::vector<std::string_view> names;
        for (const IniLine& l : doc.lines)
            if (l.kind == IniLine::Section) names.emplace_back(l.name);
        return CopyOutList(names, lpReturnedString, nSize);
    }
    if (!lpKeyName) {
        std::vector<std::string_view> names;
        size_t h = doc.FindSection(TrimBlanks(lpAppName));
        if (h != IniDoc::npos)
            for (size_t i = h + 1, end = doc.SectionEnd(h); i < end; ++i)
                if (doc.lines[i].kind == IniLine::Key) names.emplace_back(doc.lines[i].name);
        return CopyOutList(names, lpReturnedString, nSize);
    }
    if (const IniLine* line = doc.Find(lpAppName, lpKeyName))
        return CopyOut(ValueOf(*line), lpReturnedString, nSize);
    // Only trailing blanks of the default are dropped, not leading ones.
    std::string_view def = lpDefault ? std::string_view(lpDefault) : std::string_view();
    while (!def.empty() && IsBlank(def.back()))
        def.remove_suffix(1);
    return CopyOut(def, lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(const char* lpAppName, const char* lpKeyName, int nDefault,
                          const char* lpFileName) {
    CString value;
    // An absent key gives nDefault; a present value that does not parse gives 0, a blank one
    // nDefault.
    if (!ReadProfileValue(lpFileName, lpAppName, lpKeyName, value)) return static_cast<UINT>(nDefault);
    return static_cast<UINT>(ParseProfileInt(value, nDefault));
}

BOOL WritePrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpString,
                               const char* lpFileName) {
    // A single write goes through a batch, so it rereads the file and writes only when the text
    // changes.
    CProfileBatch batch(lpFileName);
    batch.WriteString(lpAppName, lpKeyName, lpString);
    return batch.Commit();
}

struct CProfileBatch::Pending {
    struct Op {
        std::string section;
        std::optional<std::string> key;
        std::optional<std::string> value;
    };
    std::vector<Op> ops;
    // Set by any invalid write; it makes the next Commit fail without writing.
    bool bRefused = false;

    // Takes the document by value and applies the queued writes in call order.
    IniDoc ApplyTo(IniDoc doc) const {
        for (const Op& op : ops)
            doc.Apply(op.section, op.key, op.value);
        return doc;
    }
};

CProfileBatch::CProfileBatch(const char* pszFileName)
    : m_strFileName(pszFileName ? pszFileName : ""), m_pPending(std::make_unique<Pending>()) {}

CProfileBatch::~CProfileBatch() = default;

BOOL CProfileBatch::WriteString(const char* pszSection, const char* pszKey, const char* pszValue) {
    if (!ValidWrite(pszSection, pszKey, pszValue)) {
        m_pPending->bRefused = true;
        return FALSE;
    }
    Pending::Op op;
    op.section = pszSection;
    if (pszKey) op.key = pszKey;
    if (pszKey && pszValue) op.value = pszValue;
    m_pPending->ops.push_back(std::move(op));
    return TRUE;
}

BOOL CProfileBatch::WriteInt(const char* pszSection, const char* pszKey, int nValue) {
    char text[16];
    // 16 bytes holds "-2147483648" with its zero.
    std::snprintf(text, sizeof text, "%d", nValue);
    return WriteString(pszSection, pszKey, text);
}

bool CProfileBatch::Read(const char* pszSection, const char* pszKey, CString& value) const {
    if (!pszSection || !pszKey) return false;
    // Shows queued writes over the file as it is now, without writing anything.
    IniDoc doc = m_pPending->ApplyTo(LoadDoc(m_strFileName));
    const IniLine* line = doc.Find(pszSection, pszKey);
    if (!line) return false;
    value = CString(ValueOf(*line));
    return true;
}

bool CProfileBatch::IsEmpty() const noexcept {
    return m_pPending->ops.empty() && !m_pPending->bRefused;
}

BOOL CProfileBatch::Commit() {
    Pending pending;
    // Swapped out first, so every Commit, failed or not, empties the queue and clears the refused
    // flag for the next one.
    std::swap(pending, *m_pPending);
    if (pending.bRefused) return FALSE;
    if (pending.ops.empty()) return TRUE;
    if (m_strFileName.IsEmpty()) return FALSE;

    const std::string path(m_strFileName.View());
    ReadResult r;
    IniDoc base = LoadDoc(path.c_str(), &r);
    // Failed covers read errors and a non-regular file at the path; a missing file goes on with an
    // empty document and is created.
    if (r == ReadResult::Failed) return FALSE; // never replace what we could not read
    std::string before = base.Text();
    std::string after = pending.ApplyTo(std::move(base)).Text();
    // Deleting an absent key, for example, leaves the text the same and writes nothing.
    if (after == before) return TRUE; // nothing changes: no write, no new empty file
    return ReplaceFile(path, after) ? TRUE : FALSE;
}
