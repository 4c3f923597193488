/*
 * Keeps a global list of live templates and, for each template, the list of its documents, and
 * makes new or opened documents together with their MDI child frame and view. OpenDocumentFile
 * sets the order: it creates the document object, adds it to the list, builds the frame and view
 * through CreateNewFrame, then loads or initialises the document, and finally calls
 * InitialUpdateFrame, which runs the view's OnInitialUpdate and activates the frame. Every failure
 * after the document joins the list deletes the document, which takes it off the list again. The
 * static lookups over every template let other code check whether a document pointer is still live
 * or being walked.
 */
#include "DocTemplate.h"

#include "Document.h"
#include "FrameWnd.h"
#include "MDIChildWnd.h"
#include "MDIFrameWnd.h"
#include "MsgBox.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace {
// Never destroyed: templates may be closed from exit handlers that run after static destructors.
std::vector<CDocTemplate*>& AllTemplates() {
    // Each template adds itself here in its constructor and erases itself in its destructor, so
    // the vector holds exactly the templates that are alive.
    static auto* s_pTemplates = new std::vector<CDocTemplate*>;
    return *s_pTemplates;
}
} // namespace

// Compares pointers only and never dereferences pDoc, so it also answers for a document that was
// already deleted, because deletion removes a document from its template's list.
BOOL CDocTemplate::IsLiveDocument(const CDocument* pDoc) {
    for (CDocTemplate* pTemplate : AllTemplates()) {
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;) {
            if (pTemplate->GetNextDoc(pos) == pDoc) return TRUE;
        }
    }
    return FALSE;
}

// Dereferences each listed document and returns TRUE as soon as one, of any template, reports
// IsBeingWalked.
BOOL CDocTemplate::IsAnyDocumentWalked() {
    for (CDocTemplate* pTemplate : AllTemplates()) {
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;) {
            if (pTemplate->GetNextDoc(pos)->IsBeingWalked()) return TRUE;
        }
    }
    return FALSE;
}

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {
    AllTemplates().push_back(this);
}

CDocTemplate::~CDocTemplate() {
    // CloseAllDocuments deletes each document it can close; a document being walked only queues
    // its close and stays listed.
    CloseAllDocuments(TRUE);
    // Documents a walk kept open go now: the program is ending.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* pDoc : docs)
        delete pDoc;
    auto& all = AllTemplates();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    // The resource string is split on newlines and index picks a field: with "A\nB", docName (1)
    // gives "B", and filterExt (4), past the end, gives an empty string and FALSE.
    QStringList fields = AfxLoadString(m_nIDResource).split(QLatin1Char('\n'));
    QString field = static_cast<qsizetype>(index) < fields.size() ? fields[index] : QString();
    QByteArray utf8 = field.toUtf8();
    rString = CString(utf8.constData(), static_cast<int>(utf8.size()));
    return !rString.IsEmpty();
}

POSITION CDocTemplate::GetFirstDocPosition() const {
    // A POSITION holds index + 1 cast to a pointer, so null can mark the end; the first position
    // is 1 (index 0).
    return m_docList.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const {
    // With two documents: rPos 1 gives index 0, returns the first and sets rPos to 2; rPos 2 gives
    // index 1, returns the second and sets rPos to null, since 1 + 1 is not below 2. A null rPos
    // wraps to a huge index and returns null.
    auto index = reinterpret_cast<std::uintptr_t>(rPos) - 1;
    if (index >= m_docList.size()) {
        rPos = nullptr;
        return nullptr;
    }
    rPos = index + 1 < m_docList.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
    return m_docList[index];
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    // A document already listed is not added twice, but its template pointer is set either way.
    if (std::find(m_docList.begin(), m_docList.end(), pDoc) == m_docList.end()) m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    // Removes every occurrence and clears the back pointer, so the document no longer counts for
    // IsLiveDocument.
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
    pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
    if (lpszPathName) {
        // An untouched new document in the active window takes the file itself; a file that cannot
        // be opened leaves it as it was.
        CFrameWnd* pMain = AfxGetMainFrame();
        CDocument* pActive = pMain ? pMain->GetActiveDocument() : nullptr;
        // Only a document of this same template qualifies; its window is reused and no new frame
        // is made.
        if (pActive && pActive->GetDocTemplate() == this && pActive->CanTakeOpenedFile()) {
            if (!pActive->OnOpenDocument(lpszPathName)) return nullptr;
            pActive->SetPathName(lpszPathName);
            return pActive;
        }
    }
    // A null class and a class that does not derive from CDocument both end here with the same
    // message.
    auto* pDoc = dynamic_cast<CDocument*>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
    if (!pDoc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // Listed before anything can fail, so each later delete pDoc takes it off the list again
    // through ~CDocument.
    AddDocument(pDoc);
    // The window that was active gets the focus back when the file cannot be opened.
    auto* pMDIMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainFrame());
    CMDIChildWnd* pWasActive = pMDIMain ? pMDIMain->MDIGetActive() : nullptr;
    // QPointer turns null if that window is destroyed while the open runs, which guards the
    // reactivation below.
    QPointer<QWidget> pWasActiveWidget = pWasActive ? pWasActive->GetWidget() : nullptr;
    // The window and its view come first: opening may hand the file's text to the view.
    CFrameWnd* pFrame = CreateNewFrame(pDoc, nullptr);
    if (!pFrame) {
        delete pDoc;
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    if (lpszPathName) {
        // An Open that fails leaves no window behind.
        BOOL bOpened = FALSE;
        // Any other exception from loading tears down the new frame and the document, then passes
        // on unchanged.
        try {
            bOpened = pDoc->OnOpenDocument(lpszPathName);
        } catch (...) {
            pFrame->DestroyNow();
            delete pDoc;
            throw;
        }
        if (!bOpened) {
            pFrame->DestroyNow();
            delete pDoc;
            if (pWasActiveWidget) {
                // The focus goes back too: the main window, active again once the message has
                // gone, activates the window that holds the focus.
                pWasActive->MDIActivate();
                if (CView* pView = pWasActive->GetActiveView(); pView && pView->GetWidget())
                    pView->GetWidget()->setFocus();
            }
            return nullptr;
        }
        pDoc->SetPathName(lpszPathName);
    } else {
        CString name;
        if (!GetDocString(name, docName)) name = AfxLoadString(AFX_IDS_UNTITLED).toUtf8().constData();
        // Counted before OnNewDocument, so a failed new document still uses up its number: after
        // "Doc1", a failed "Doc2" makes the next one "Doc3".
        ++m_nUntitledCount;
        name += std::to_string(m_nUntitledCount).c_str();
        pDoc->SetTitle(name.GetString());
        if (!pDoc->OnNewDocument()) {
            pFrame->DestroyNow();
            delete pDoc;
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
    }
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*) {
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainFrame());
    // The second parameter is not used; a main frame that is not a CMDIFrameWnd, or a template
    // lacking a frame or view class, gives null.
    if (!pMain || !m_pFrameClass || !m_pViewClass) return nullptr;
    auto* pFrame = dynamic_cast<CMDIChildWnd*>(m_pFrameClass->CreateObject());
    if (!pFrame) return nullptr;
    if (!pFrame->Create(pMain, this, pDoc)) {
        // Create failed, so only the C++ object exists and is deleted; after a successful Create,
        // a later failure destroys the window with DestroyNow instead.
        delete pFrame;
        return nullptr;
    }
    auto* pView = dynamic_cast<CView*>(m_pViewClass->CreateObject());
    if (!pView) {
        pFrame->DestroyNow();
        return nullptr;
    }
    pView->Create(pDoc, pFrame);
    pFrame->SetView(pView);
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument*, BOOL bMakeVisible) {
    auto* pChild = dynamic_cast<CMDIChildWnd*>(pFrame);
    if (!pChild) return;
    // The view is ready (font, extent) before its first paint.
    if (CView* pView = pChild->GetActiveView()) pView->OnInitialUpdate();
    if (bMakeVisible) {
        QMdiSubWindow* pSub = pChild->GetSubWindow();
        QMdiSubWindow* pActive = pSub->mdiArea() ? pSub->mdiArea()->activeSubWindow() : nullptr;
        // A new window opens maximised when the active one is maximised, so the MDI area keeps its
        // maximised mode.
        if (pActive && pActive != pSub && pActive->isMaximized())
            pSub->showMaximized();
        else
            pSub->show();
        pChild->MDIActivate();
    }
    // Renumbers and retitles the document's frames, now that this frame holds a view of it.
    if (CDocument* pActive = pChild->GetActiveDocument()) pActive->UpdateFrameCounts();
    CWinApp::RequestCommandUpdate();
}

BOOL CDocTemplate::SaveAllModified() {
    // The copy and the IsLiveDocument check let the loop carry on when a document leaves the list
    // during an earlier one's SaveModified; the first FALSE (Cancel) stops it.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* pDoc : docs) {
        if (IsLiveDocument(pDoc) && !pDoc->SaveModified()) return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // The parameter is not used; OnCloseDocument deletes the document and so changes m_docList,
    // hence the copy, and a document already gone is skipped by IsLiveDocument.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* pDoc : docs) {
        if (IsLiveDocument(pDoc)) pDoc->OnCloseDocument();
    }
}
