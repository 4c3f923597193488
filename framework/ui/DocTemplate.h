// CDocTemplate / CMultiDocTemplate: make a document, its MDI child frame and its view from their
// run-time classes, number new documents, and open files.
#pragma once

#include "CmdTarget.h"
#include "CString.h"

#include <vector>

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    // nIDResource names the child frames' menu, icon and the document string
    // ("windowTitle\ndocName\nfileNewName\nfilterName\nfilterExt\n…"). The run-time classes must
    // be dynamically creatable (DECLARE_DYNCREATE).
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    // One field of the document string (UTF-8); FALSE when it is empty.
    BOOL GetDocString(CString& rString, DocStringIndex index) const;
    UINT GetResourceID() const { return m_nIDResource; }

    // New (null path): a document titled docName + number ("Vux1", "Vux2", …) through
    // OnNewDocument; open (a path): through OnOpenDocument, titled with the file's name. Makes a
    // child frame and view, runs OnInitialUpdate, activates the frame. Null (after telling the
    // user) when it fails.
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE);
    // A new child frame with a new view on pDoc (New Window); null on failure.
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    // Shows the frame and runs OnInitialUpdate of its view.
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

    POSITION GetFirstDocPosition() const;
    CDocument* GetNextDoc(POSITION& rPos) const;
    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);
    // Asks about every modified document (Cancel stops: FALSE).
    BOOL SaveAllModified();
    // Closes every document without asking.
    void CloseAllDocuments(BOOL bEndSession);

    // TRUE while pDoc is a document of some template (not yet closed).
    static BOOL IsLiveDocument(const CDocument* pDoc);
    // TRUE while a loop walks some document's lists.
    static BOOL IsAnyDocumentWalked();

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    std::vector<CDocument*> m_docList;
    unsigned m_nUntitledCount = 0;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
};
