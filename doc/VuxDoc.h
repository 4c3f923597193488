// CVuxDoc: the document of one group of windows. It owns the two line lists that every command
// works on, and a saved file is the bytes of the list that its first view shows.
#pragma once

#include "ExStringList.h"
#include "Framework.h"
#include "TextEncoding.h"

#include <vector>

// What a CVuxDoc asks of its views: the list each one shows and its encoding (CVuxView answers).
class CVuxDocView {
public:
    virtual CExStringList& GetShownList() const = 0;
    virtual TextEncoding GetShownEncoding() const = 0;

protected:
    ~CVuxDocView() = default;
};

class CVuxDoc : public CDocument {
protected:
    CVuxDoc();
    DECLARE_DYNCREATE(CVuxDoc)

public:
    // m_list[0]: the lines as pasted, line ends included; m_list[1]: the decoded lines. A view's
    // m_nDisplay picks the one it shows.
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

    ~CVuxDoc() override;
    BOOL OnNewDocument() override;
    // Storing writes the bytes of every line of the first view's list, nothing else; loading
    // reads nothing, so an opened file gives an empty document.
    void Serialize(CArchive& ar) override;

    DECLARE_MESSAGE_MAP()
};
