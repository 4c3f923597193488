// Helpers for the clipboard tests: putting text on the platform's real clipboard and reading it
// back in both of its forms, reading a list's lines as bytes, and what a failed command must
// leave of a document.
#pragma once

#include <QString>

#include <string>
#include <vector>

class CExStringList;
class CVuxDoc;
class CVuxView;

namespace VuxTest {

// Offers exactly these bytes as "text/plain;charset=Shift_JIS", and nothing else.
void PutShiftJis(const std::string& bytes);
// Offers Unicode text only, as any other desktop program would.
void PutUnicode(const QString& text);
// Offers an image only.
void PutImage();
// Leaves the clipboard with nothing on it.
void ClearClipboard();

// What the clipboard offers as "text/plain;charset=Shift_JIS", and as Unicode text.
std::string ShiftJisOnClipboard();
// Whether it offers the Shift_JIS target at all.
bool ShiftJisOffered();
QString UnicodeOnClipboard();

// The lines of a list, in order, as bytes.
std::vector<std::string> Lines(const CExStringList& list);

// Everything a command that fails must leave as it was: both lists byte for byte with their
// encodings and steps, the view's choice of list and the document's modified flag.
struct DocumentState {
    std::vector<std::string> original, converted;
    int encoding[2] = {};
    std::vector<unsigned> steps[2];
    int nDisplay = 0;
    int bModified = 0;
    bool operator==(const DocumentState&) const = default;
};
DocumentState StateOf(CVuxDoc* pDoc, CVuxView* pView);

} // namespace VuxTest
