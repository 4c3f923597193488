/*
 * Opens a file into a document's lists and saves the list that the first view shows, in a chosen
 * encoding and line end. Opening runs in steps: Serialize reads the file's bytes into m_fileBytes,
 * or flags them as too large. OnOpenDocument then checks that they are text, hands them to the
 * first view to make the lists, and drops them. Saving takes its form from GetSaveForm, and
 * Serialize writes each line either as it is or converted. At the first line that cannot be
 * converted, Serialize throws CUnwritableError, which OnSaveDocument catches and reports. A save
 * type index is the encoding times two, plus one for LF line ends.
 */
#include "VuxDoc.h"

#include "UnicodeText.h"

#include <cstdio>
#include <new>
#include <sys/stat.h>

IMPLEMENT_DYNCREATE(CVuxDoc, CDocument)

BEGIN_MESSAGE_MAP(CVuxDoc, CDocument)
END_MESSAGE_MAP()

namespace {

constexpr char kProfileSection[] = "Vux";
constexpr char kSaveEncodingKey[] = "SaveEncoding";
constexpr char kSaveLineEndKey[] = "SaveLineEnd";

const char kOverwriteQuestion[] = "元のファイルを上書きしますか？";
const char kNotText[] = "%s\nはテキストのファイルではないので開きません。";
const char kTooLarge[] = "%s\nは大きすぎて開けません。";
const char kNoMemory[] = "%s\nを開くためのメモリが足りません。";

// The save dialog's types, in the order of their index: encoding × line end.
const char* const kSaveTypeNames[] = {
    "Shift_JIS、改行 CR+LF (*)",
    "Shift_JIS、改行 LF (*)",
    "UTF-8、改行 CR+LF (*)",
    "UTF-8、改行 LF (*)",
};

const char* EncodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "Shift_JIS";
}

// Thrown by Serialize when a line cannot be written in the save form: the save stops, the old file
// stays, and OnSaveDocument says why.
struct CUnwritableError {
    CUnwritableText where;
    TextEncoding target;
};

// Measures the formatted length with a null buffer, then formats into a string of that size; the
// size + 1 passed to snprintf covers the terminating zero that std::string keeps past its end. A
// negative length, from a format error, gives an empty string.
std::string Message(const char* pszFormat, const char* pszArg) {
    const int n = std::snprintf(nullptr, 0, pszFormat, pszArg);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pszFormat, pszArg);
    return text;
}

void ReportUnwritable(const CUnwritableError& e) {
    char text[512];
    // Widened so that it matches %llu, whatever the field's own type.
    const unsigned long long nLine = e.where.nLine;
    if (e.where.bBadByte) {
        std::snprintf(text, sizeof text,
                      "%llu 行目のバイト 0x%02X は文字になっていないので、%s では保存できません。", nLine,
                      e.where.byte, EncodingName(e.target));
    } else {
        // The character itself, then its code point.
        const uint32_t cp = e.where.cp;
        std::u16string utf16;
        // A code point above U+FFFF becomes a surrogate pair: U+1F600 gives 0xF600, whose top bits
        // 0x3D make 0xD83D and whose low ten bits 0x200 make 0xDE00.
        if (cp >= 0x10000) {
            utf16 += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            utf16 += static_cast<char16_t>(cp);
        }
        const std::string ch = Utf8FromUtf16(utf16);
        std::snprintf(
            text, sizeof text,
            "%llu 行目の「%s」(U+%04X) は Shift_JIS にない文字なので、Shift_JIS では保存できません。"
            "UTF-8 を選んでください。",
            nLine, ch.c_str(), static_cast<unsigned>(cp));
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CVuxDoc::CVuxDoc() = default;

CVuxDoc::~CVuxDoc() = default;

void CVuxDoc::PutList(int nList, CNewList& made) noexcept {
    // Swapping leaves the old list's lines and byte count in made. Nothing here can throw, so the
    // document never holds a half-replaced list.
    m_list[nList].Swap(made.lines);
    std::swap(m_nListBytes[nList], made.nBytes);
    m_encoding[nList] = made.encoding;
    m_steps[nList].swap(made.steps);
}

void CVuxDoc::EmptyLists() noexcept {
    for (int nList : {kOriginalList, kConvertedList}) {
        m_list[nList].RemoveAll();
        m_nListBytes[nList] = 0;
        m_encoding[nList] = TextEncoding::Cp932;
        m_steps[nList].clear();
    }
}

BOOL CVuxDoc::OnNewDocument() {
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

const CVuxDocView* CVuxDoc::FirstView() const {
    POSITION pos = GetFirstViewPosition();
    return dynamic_cast<const CVuxDocView*>(pos ? GetNextView(pos) : nullptr);
}

// Only an untouched document takes an opened file: both lists empty, not modified, no path, and
// not being walked.
BOOL CVuxDoc::CanTakeOpenedFile() const {
    return m_list[kOriginalList].GetCount() == 0 && m_list[kConvertedList].GetCount() == 0 && !IsModified() &&
           GetPathName().IsEmpty() && !IsBeingWalked();
}

BOOL CVuxDoc::OnOpenDocument(const char* lpszPathName) {
    struct stat st {};
    // Refuses early by size. When stat fails or the path is not a regular file, the open goes on,
    // and Serialize's own limit still applies.
    if (lpszPathName && ::stat(lpszPathName, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kMaxFileBytes) {
        AfxMessageBox(Message(kTooLarge, lpszPathName).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Serialize appends at m_fileBytes.size() and only ever sets the flag, so both must start
    // clear.
    m_bFileTooLarge = false;
    m_fileBytes.clear();
    const auto fail = [&](const char* pszFormat) {
        // Assigning a new string frees the file's bytes, which clear would keep allocated.
        m_fileBytes = std::string();
        AfxMessageBox(Message(pszFormat, lpszPathName).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    };
    CVuxDocView* pView = nullptr;
    CTextFileForm form;
    try {
        if (!CDocument::OnOpenDocument(lpszPathName)) return FALSE; // told the user why
        if (m_bFileTooLarge) return fail(kTooLarge);
        if (TextFromFileBytes(m_fileBytes, form) != FileTextResult::Text) return fail(kNotText);
        POSITION pos = GetFirstViewPosition();
        pView = dynamic_cast<CVuxDocView*>(pos ? GetNextView(pos) : nullptr);
        // With no view, nothing makes the lists, yet the open still succeeds.
        if (pView && !pView->LoadFileText(m_fileBytes, form.encoding)) {
            m_fileBytes = std::string();
            return FALSE; // the view said why; the lists are as they were
        }
    } catch (const std::bad_alloc&) {
        return fail(kNoMemory);
    }
    m_fileBytes = std::string();
    // The file's own form becomes the save form, so Save keeps its encoding and line ends.
    // m_bOpenedFile makes DoFileSave ask before overwriting.
    m_saveForm = form;
    m_bSaveFormChosen = true;
    m_bOpenedFile = true;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CVuxDoc::OnSaveDocument(const char* lpszPathName) {
    try {
        if (!CDocument::OnSaveDocument(lpszPathName)) return FALSE;
    } catch (const CUnwritableError& e) {
        ReportUnwritable(e);
        return FALSE;
    }
    // Once saved, the document no longer counts as made by Open, so later saves do not ask.
    m_bOpenedFile = false;
    return TRUE;
}

BOOL CVuxDoc::DoFileSave() {
    // Answering No leads to DoSave with no path, the Save As path.
    if (m_bOpenedFile && !GetPathName().IsEmpty() &&
        AfxMessageBox(kOverwriteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return DoSave(nullptr);
    return CDocument::DoFileSave();
}

std::vector<CString> CVuxDoc::GetSaveTypeNames() const {
    return {std::begin(kSaveTypeNames), std::end(kSaveTypeNames)};
}

CTextFileForm CVuxDoc::GetSaveForm() const {
    // A form chosen for this document wins. Otherwise the profile decides, and any value other
    // than "utf-8" or "lf" gives Shift_JIS or CR LF.
    if (m_bSaveFormChosen) return m_saveForm;
    CTextFileForm form;
    CWinAppBase* pApp = AfxGetApp();
    const CString encoding = pApp->GetProfileString(kProfileSection, kSaveEncodingKey, "");
    const CString lineEnd = pApp->GetProfileString(kProfileSection, kSaveLineEndKey, "");
    form.encoding = encoding == "utf-8" ? TextEncoding::Utf8 : TextEncoding::Cp932;
    form.bLfLineEnds = lineEnd == "lf";
    // Text that Shift_JIS may not hold is offered as UTF-8 first.
    const CVuxDocView* pView = FirstView();
    if ((pView ? pView->GetShownEncoding() : m_encoding[0]) == TextEncoding::Utf8)
        form.encoding = TextEncoding::Utf8;
    return form;
}

int CVuxDoc::GetSaveType() const {
    const CTextFileForm form = GetSaveForm();
    // The index of kSaveTypeNames: UTF-8 with LF gives 2 + 1 = 3.
    return (form.encoding == TextEncoding::Utf8 ? 2 : 0) + (form.bLfLineEnds ? 1 : 0);
}

void CVuxDoc::SetSaveType(int nType) {
    // An index outside 0 to 3 changes nothing. For example, 2 gives UTF-8 with CR LF, and 1 gives
    // Shift_JIS with LF.
    if (nType < 0 || nType > 3) return;
    m_saveForm.encoding = nType >= 2 ? TextEncoding::Utf8 : TextEncoding::Cp932;
    m_saveForm.bLfLineEnds = (nType & 1) != 0;
    m_bSaveFormChosen = true;
    CWinAppBase* pApp = AfxGetApp();
    pApp->WriteProfileString(kProfileSection, kSaveEncodingKey,
                             m_saveForm.encoding == TextEncoding::Utf8 ? "utf-8" : "sjis");
    pApp->WriteProfileString(kProfileSection, kSaveLineEndKey, m_saveForm.bLfLineEnds ? "lf" : "crlf");
}

void CVuxDoc::Serialize(CArchive& ar) {
    if (!ar.IsStoring()) {
        // The whole file, as far as the lists can hold it.
        constexpr size_t kChunk = 1 << 20;
        for (;;) {
            const size_t nHave = m_fileBytes.size();
            if (nHave > static_cast<size_t>(kMaxFileBytes)) {
                m_bFileTooLarge = true;
                m_fileBytes = std::string();
                return;
            }
            m_fileBytes.resize(nHave + kChunk);
            const size_t n = ar.Read(m_fileBytes.data() + nHave, kChunk);
            m_fileBytes.resize(nHave + n);
            // A file that is an exact multiple of the chunk ends with one more read that returns
            // 0.
            if (n < kChunk) return;
        }
    }

    // The list that the window made first shows, whichever window is active. A document saved
    // with no view left (not reachable from the user interface) writes its original lines.
    const CVuxDocView* pView = FirstView();
    const CExStringList& list = pView ? pView->GetShownList() : m_list[kOriginalList];
    const TextEncoding encoding = pView ? pView->GetShownEncoding() : m_encoding[0];
    const CTextFileForm form = GetSaveForm();

    // When the form is the list's own encoding without LF line ends, the list's bytes are written
    // unchanged.
    if (form == CTextFileForm{encoding, false}) { // the list's own bytes
        for (POSITION linePos = list.GetHeadPosition(); linePos != nullptr;) {
            const CString& line = list.GetNext(linePos);
            ar.Write(line.GetString(), line.Size());
        }
        return;
    }
    std::string out;
    // Lines count from 1, so an error names a line as the user numbers it.
    uint64_t nLine = 1;
    for (POSITION linePos = list.GetHeadPosition(); linePos != nullptr; ++nLine) {
        const CString& line = list.GetNext(linePos);
        // One buffer is reused for every line, so memory follows the longest line rather than the
        // whole list.
        out.clear();
        CUnwritableText where;
        if (!AppendFileText(line.View(), encoding, form, out, where, nLine))
            throw CUnwritableError{where, form.encoding};
        ar.Write(out.data(), out.size());
    }
}
