// CVuxDoc: the document of one group of windows. It owns the two line lists that every command
// works on, and a saved file is the bytes of the list that its first view shows.
#pragma once

#include "ExStringList.h"
#include "Framework.h"
#include "TextEncoding.h"
#include "TextFile.h"

#include <string>
#include <string_view>
#include <vector>

// What a CVuxDoc asks of its views: the list each one shows and its encoding, and the text of an
// opened file made into both lists as a paste makes them (CVuxView answers).
class CVuxDocView {
public:
    virtual CExStringList& GetShownList() const = 0;
    virtual TextEncoding GetShownEncoding() const = 0;
    // FALSE, after telling the user, when the lists could not be made; they stay as they were.
    virtual BOOL LoadFileText(std::string_view text, TextEncoding encoding) = 0;

protected:
    ~CVuxDocView() = default;
};

// The two lists of a document, as indexes of m_list (and of m_steps and m_encoding, which follow
// it); a view's m_nDisplay names them by the same numbers.
constexpr int kOriginalList = 0;
constexpr int kConvertedList = 1;

// A list made apart from a document, to be put in the place of one of its lists once complete:
// its lines, their lengths summed, how their bytes are read and the steps that made them.
struct CNewList {
    CExStringList lines;
    size_t nBytes = 0;
    TextEncoding encoding = TextEncoding::Cp932;
    std::vector<UINT> steps;
    // Moves the batch's lines behind the lines (see CExStringList::AddTail), counting their bytes.
    void AddTail(CExStringBatch& batch) {
        const size_t nBatchBytes = batch.GetBytes();
        lines.AddTail(batch);
        nBytes += nBatchBytes;
    }
};

class CVuxDoc : public CDocument {
protected:
    CVuxDoc();
    DECLARE_DYNCREATE(CVuxDoc)

public:
    // m_list[kOriginalList]: the lines as pasted, line ends included; m_list[kConvertedList]: the
    // decoded lines. A view's m_nDisplay picks the one it shows. Commands replace them with
    // PutList and EmptyLists, which keep their sizes.
    CExStringList m_list[2];
    // The steps that made each list, first to last, as string ids of their words (the status bar
    // names them): whoever makes or changes a list records its step here.
    std::vector<UINT> m_steps[2];
    // How the bytes of m_list[i] are read: code page 932, or UTF-8 for text that code page 932
    // cannot hold. Whatever fills a list sets its encoding; an empty list is code page 932.
    TextEncoding m_encoding[2] = {TextEncoding::Cp932, TextEncoding::Cp932};
    // The pasted text ended at a zero byte with this many bytes after it, which neither list holds
    // (the status bar says so); 0 when nothing was left out.
    size_t m_nBytesAfterZero = 0;

    // The form Save writes the shown list in: chosen in the save dialog, or the opened file's own.
    CTextFileForm m_saveForm;
    bool m_bSaveFormChosen = false;
    // Made by Open and not saved since: Save asks before it overwrites that file, as the lists are
    // usually the decoded text and not the file's bytes.
    bool m_bOpenedFile = false;

    // The most bytes a file may have to be opened: every line and size stays an int.
    static constexpr long long kMaxFileBytes = 0x7FFFFFFD;

    ~CVuxDoc() override;
    // Puts made in the place of list nList: its lines, size, encoding and steps; the old list's
    // lines go with made.
    void PutList(int nList, CNewList& made) noexcept;
    // Empties both lists; their encodings and steps start again.
    void EmptyLists() noexcept;
    // The lengths of list nList's lines, summed: kept as the lists are put, so that nothing walks
    // a list of a million lines to know it.
    size_t GetListBytes(int nList) const noexcept { return m_nListBytes[nList]; }

    BOOL OnNewDocument() override;
    // Open: the file's bytes become the original list and are decoded as a paste decodes (by the
    // first view). A file that is not text or is too large is refused with a message, and the
    // document stays as it was.
    BOOL OnOpenDocument(const char* lpszPathName) override;
    // Save: refused with a message naming the first character the chosen form cannot hold.
    BOOL OnSaveDocument(const char* lpszPathName) override;
    // Save of a document made by Open asks first; No goes to Save As.
    BOOL DoFileSave() override;
    BOOL CanTakeOpenedFile() const override;
    // The four forms: Shift_JIS or UTF-8, each with CR LF or LF line ends.
    std::vector<CString> GetSaveTypeNames() const override;
    int GetSaveType() const override;
    void SetSaveType(int nType) override;
    // The form Save uses now: the document's own, else the one last chosen (profile), UTF-8 for a
    // shown list that is UTF-8.
    CTextFileForm GetSaveForm() const;
    // Storing writes every line of the first view's list in the save form; loading takes the
    // file's bytes for OnOpenDocument.
    void Serialize(CArchive& ar) override;

    DECLARE_MESSAGE_MAP()

private:
    const CVuxDocView* FirstView() const;
    size_t m_nListBytes[2] = {};
    std::string m_fileBytes; // what Serialize read, until OnOpenDocument has made it the lists
    bool m_bFileTooLarge = false;
};
