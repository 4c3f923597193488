// The file-collecting helpers beside the line list: fill a list with the names of files found on
// disk, and classify a file name by its archive extension. Paths are native ("/" separators);
// each listing dispatches one waiting event per entry it looks at (PumpOneMessage), and a handler
// reached that way must not change the list being filled. A folder that cannot be listed is
// skipped without a word; a symbolic link back to a folder being walked is never followed.
#pragma once

#include "CString.h"

class CStringList;
class CExStringList;

// Appends pszPath itself when it is not a folder; otherwise every file below it, depth first in
// listing order, skipping names that begin with ".".
void AddPathFiles(const char* pszPath, CStringList* pList);
void AddPathFiles(const char* pszPath, CExStringList* pList);

// Appends every file below pszFolder (listed without testing it first), depth first in listing
// order, skipping names that begin with ".".
void AddFolderFiles(const char* pszFolder, CStringList* pList);
void AddFolderFiles(const char* pszFolder, CExStringList* pList);

// For each ";"-separated pattern ("*" and "?" wildcards; "*.*" matches every name) lists
// strFolder + pattern, strFolder ending in "/": matching files are appended as strFolder + name,
// matching folders other than "." and ".." are walked as AddPathFiles walks them. Names that
// begin with "." match like any other.
void AddPatternFiles(const CString& strFolder, const CString& strPatterns, CExStringList* pList);

// As AddPatternFiles, but matching folders are skipped.
void AddPatternFilesFlat(const CString& strFolder, const CString& strPatterns, CExStringList* pList);

// By the last four bytes of the file name: ".lzh" 0, ".zip" 1, ".arj" 2, ".ish" or ".log" 3, any
// other 255 (ASCII case ignored); -1 for a name of fewer than 4 bytes, or of 4 starting with ".".
int GetArchiveType(const CString& strPath);
