// The profile engine: INI files with the private-profile rules the program's settings rely on.
//
// Section and key names match without regard to ASCII case (surrounding blanks ignored); values
// are text, their surrounding blanks and one pair of enclosing quotes dropped. The first section
// of a name and its first key of a name count. A write changes one line, or adds the key at the
// end of its section, or appends a new section; every other byte of the file (other sections,
// comments, lines we do not understand, a byte-order mark, CR LF line ends) stays as it was.
// Files are UTF-8 text.
//
// Nothing is held between calls: every read parses the file as it is on disk now, so a hand edit
// or another process's write shows at the next read. Every write replaces the file whole: the new
// text goes to a temporary file in the same folder, which is renamed over the old one, so a crash
// or a full disk never leaves a half-written file. The folder is created when it is missing. A write that
// fails returns FALSE and leaves the old file as it was.
#pragma once

#include "CString.h"
#include "WinTypes.h"

#include <memory>
#include <string>
#include <string_view>

// Copies the value of key in section of the file into the buffer of nSize bytes, cut to
// nSize - 1 bytes and zero-terminated; a missing file, section or key gives lpDefault (null
// means ""). Returns the number of bytes copied, without the terminator.
// A null key copies the section's key names instead, a null section the file's section names:
// each name zero-terminated, the list ended by a second zero.
DWORD GetPrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                              char* lpReturnedString, DWORD nSize, const char* lpFileName);

// The value of key in section as an integer: leading blanks, a sign and a "0x" prefix are
// accepted, reading stops at the first character that does not belong, no digits give 0 and the
// result wraps to 32 bits. A missing key or an empty value gives nDefault.
UINT GetPrivateProfileInt(const char* lpAppName, const char* lpKeyName, int nDefault, const char* lpFileName);

// Sets key in section to lpString. A null lpString removes the key, a null key the whole
// section. Returns FALSE when the file could not be written (the old file stays) or when a name or
// value cannot be stored (a line break anywhere, "]" in a section name, "=" in a key, an empty key
// or one that starts with "[" or ";").
BOOL WritePrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpString,
                               const char* lpFileName);

// Reads the value into value; false when the section or key is missing (value untouched).
bool ReadProfileValue(const char* pszFileName, const char* pszSection, const char* pszKey, CString& value);

// The same rules on the bytes of a file held in memory. ReadProfileText is ReadProfileValue;
// WriteProfileText puts into result the text that WritePrivateProfileString would write (false,
// result untouched, when the write is refused).
bool ReadProfileText(std::string_view text, const char* pszSection, const char* pszKey, CString& value);
bool WriteProfileText(std::string_view text, const char* pszSection, const char* pszKey, const char* pszValue,
                      std::string& result);

// Integer reading of profile text: the rules of GetPrivateProfileInt, nDefault for empty text.
int ParseProfileInt(const char* psz, int nDefault);

// Several writes to one file that reach the disk together, in one replacement of the file.
// Nothing is written until Commit, which reads the file as it is then, applies the writes in the
// order they were made and replaces the file once. Dropping the batch without Commit discards them.
class CProfileBatch {
public:
    explicit CProfileBatch(const char* pszFileName);
    ~CProfileBatch();
    CProfileBatch(const CProfileBatch&) = delete;
    CProfileBatch& operator=(const CProfileBatch&) = delete;

    // Queue a write with the meaning of WritePrivateProfileString (null value removes the key,
    // null key the section). FALSE, with nothing queued, when the name or value cannot be stored;
    // Commit then fails too, so a caller may check only the end result.
    BOOL WriteString(const char* pszSection, const char* pszKey, const char* pszValue);
    // Queue the decimal text of nValue.
    BOOL WriteInt(const char* pszSection, const char* pszKey, int nValue);

    // The value the file will hold for the key after Commit: the queued writes over the file as
    // it is now. False when it will not exist.
    bool Read(const char* pszSection, const char* pszKey, CString& value) const;

    bool IsEmpty() const noexcept;

    // Writes everything queued in one replacement of the file. TRUE when it reached the disk (or
    // nothing was queued); FALSE when any queued write was refused or the file could not be
    // written, the old file then unchanged. The batch is empty afterwards either way.
    BOOL Commit();

private:
    struct Pending;
    CString m_strFileName;
    std::unique_ptr<Pending> m_pPending;
};
